/*
 * Builds, once, the table of kinds 0..121 that Dispatch consults: each kind's gate comes from the
 * ranges below and its built flag from the list of built kinds. Kinds no range covers, such as 0,
 * 86, 114 and 115, keep the kNone gate. DeferredKinds walks the finished table for kinds that have
 * a gate but no built reader.
 */
#include "protocol/dispatch/dispatcher.h"

namespace {

// An inclusive range of kinds sharing one gate.
struct KindRange {
  uint8_t First, Last;
  KindGate Gate;
};

// The gates, as the protocol assigns them.
constexpr KindRange kGates[] = {
    {1, 4, KindGate::kAlways},     {5, 9, KindGate::kHandler},    {10, 10, KindGate::kAlways},
    {11, 12, KindGate::kHandler},  {13, 23, KindGate::kGame},     {24, 25, KindGate::kAlways},
    {26, 27, KindGate::kGame},     {28, 28, KindGate::kAlways},   {29, 29, KindGate::kGame},
    {30, 30, KindGate::kAlways},   {31, 39, KindGate::kGame},     {40, 40, KindGate::kHandler},
    {41, 43, KindGate::kGame},     {44, 46, KindGate::kAlways},   {47, 48, KindGate::kGame},
    {49, 49, KindGate::kWindow},   {50, 51, KindGate::kAlways},   {52, 55, KindGate::kGame},
    {56, 56, KindGate::kHandler},  {57, 63, KindGate::kGame},     {64, 64, KindGate::kHandler},
    {65, 65, KindGate::kGame},     {66, 66, KindGate::kHandler},  {67, 72, KindGate::kGame},
    {73, 74, KindGate::kAlways},   {75, 75, KindGate::kHandler},  {76, 76, KindGate::kGame},
    {77, 77, KindGate::kWindow},   {78, 79, KindGate::kGame},     {80, 80, KindGate::kHandler},
    {81, 81, KindGate::kGame},     {82, 84, KindGate::kHandler},  {85, 85, KindGate::kAlways},
    {87, 88, KindGate::kAlways},   {89, 94, KindGate::kGame},     {95, 95, KindGate::kAlways},
    {96, 110, KindGate::kGame},    {111, 111, KindGate::kAlways}, {112, 112, KindGate::kGame},
    {113, 113, KindGate::kAlways}, {116, 117, KindGate::kGame},   {118, 118, KindGate::kHandler},
    {119, 121, KindGate::kGame},
};

// Kinds whose effects are built (the reply handlers of the login flow included).
constexpr uint8_t kBuilt[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,   10,  11,  17,  18,  24,
                              25, 33, 43, 50, 73, 75, 85, 95, 104, 105, 111, 113, 116, 121};

std::array<KindInfo, kLastServerKind + 1> MakeTable() {
  // Value-initialised, so every entry starts as kNone and not built.
  std::array<KindInfo, kLastServerKind + 1> table{};
  for (const KindRange& range : kGates) {
    for (int kind = range.First; kind <= range.Last; ++kind) table[kind].Gate = range.Gate;
  }
  // The built flag is set whatever the gate; e.g. kind 5 is built but stays with its reply
  // handler.
  for (uint8_t kind : kBuilt) table[kind].Built = true;
  return table;
}

}  // namespace

const std::array<KindInfo, kLastServerKind + 1>& KindTable() {
  // Initialised on the first call only; later calls return the same table.
  static const std::array<KindInfo, kLastServerKind + 1> table = MakeTable();
  return table;
}

std::vector<uint8_t> DeferredKinds() {
  std::vector<uint8_t> kinds;
  const auto& table = KindTable();
  // Starts at 1, since kind 0 has no gate. E.g. 12 has the kHandler gate and is not in kBuilt, so
  // it is listed, while 86, with no gate, is not.
  for (int kind = 1; kind <= kLastServerKind; ++kind) {
    if (table[kind].Gate != KindGate::kNone && !table[kind].Built) {
      kinds.push_back(static_cast<uint8_t>(kind));
    }
  }
  return kinds;
}
