/*
 * Reads and writes the character service messages: single codes, marriage registration, the
 * wedding, marriage news, experience figures, the list window and rename requests. Each reader
 * pulls its fields in wire order and passes the result to IfComplete. Each writer checks counts,
 * widths and names, fills a NewPayload and pads it. The experience figures share one table of
 * escape widths, kFigureWidths, between the reader, the writer and ExperienceFigureLimit, so
 * editing a row changes all three at once.
 */
#include "protocol/character_services.h"

#include <algorithm>

#include "protocol/field_codecs.h"
#include "protocol/messages.h"

namespace {

constexpr int32_t kCodeBits = 4;
constexpr int32_t kRenameCodeBits = 4;
constexpr int32_t kModeBits = 1;
constexpr int32_t kColumnCountBits = 4;
constexpr int32_t kColumnBits = 10;
constexpr int32_t kEntryCountBits = 16;
constexpr int32_t kEntryColumnBits = 4;
constexpr int32_t kEntryTextWidth = 7;
constexpr int32_t kColourPartBits = 8;

struct FigureWidths {
  int32_t W1, W2, W3;
};
// Each row holds the three escape widths of one experience figure, in the order of
// ExperienceDetails::Figures.
constexpr std::array<FigureWidths, kExperienceFigures> kFigureWidths = {{
    {20, 24, 31},
    {20, 24, 31},
    {18, 22, 31},
    {18, 22, 31},
    {12, 16, 31},
    {14, 18, 31},
    {11, 16, 31},
    {8, 16, 31},
}};

}  // namespace

uint32_t ExperienceFigureLimit(size_t index) {
  const FigureWidths& w = kFigureWidths.at(index);
  // Each field holds one value less than its width allows (all ones escapes); the sum can
  // pass 32 bits, and a figure never needs more.
  const uint64_t capacity =
      ((uint64_t{1} << w.W1) - 1) + ((uint64_t{1} << w.W2) - 1) + ((uint64_t{1} << w.W3) - 1);
  // For index 7, the widths 8, 16 and 31 give 255 + 65535 + 2147483647 = 2147549437. The limit
  // returned is one less, 2147549436.
  return static_cast<uint32_t>(std::min<uint64_t>(capacity - 1, UINT32_MAX));
}

std::optional<uint8_t> ReadServiceCode(TBitStream& p) {
  const auto code = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  return IfComplete(p, code);
}

std::optional<RegistrationResult> ReadRegistrationResult(TBitStream& p) {
  RegistrationResult result;
  result.Mode = static_cast<uint8_t>(p.ReadBits(kModeBits));
  result.Code = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  return IfComplete(p, result);
}

std::optional<MarriageNews> ReadMarriageNews(TBitStream& p) {
  MarriageNews news;
  news.Divorced = p.ReadBool();
  // A divorce carries no name on the wire, so Spouse stays empty.
  if (!news.Divorced) news.Spouse = ReadName(p);
  return IfComplete(p, std::move(news));
}

std::optional<ExperienceDetails> ReadExperienceDetails(TBitStream& p) {
  ExperienceDetails details;
  for (size_t i = 0; i < kExperienceFigures; ++i) {
    const FigureWidths& w = kFigureWidths[i];
    details.Figures[i] = p.ReadEscaped(w.W1, w.W2, w.W3);
  }
  return IfComplete(p, details);
}

std::optional<std::string> ReadRenameRequest(TBitStream& p) {
  // The name is read even when the code is not 0. Only after that is the request turned down.
  const uint32_t code = p.ReadBits(kRenameCodeBits);
  std::string name = ReadName(p);
  if (code != 0) return std::nullopt;
  return IfComplete(p, std::move(name));
}

std::optional<RegistrationRequest> ReadRegistrationRequest(TBitStream& p) {
  RegistrationRequest request;
  request.Mode = static_cast<uint8_t>(p.ReadBits(kModeBits));
  request.Partner = ReadStr(p, kPartnerNameWidth);
  return IfComplete(p, std::move(request));
}

std::optional<uint32_t> ReadWeddingRequest(TBitStream& p) {
  const uint32_t npc_ref = p.ReadBits(kNpcRefBits);
  return IfComplete(p, npc_ref);
}

std::unique_ptr<TBitStream> ServiceCodePayload(uint8_t code) {
  if (!FitsBits(code, kCodeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(code, kCodeBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> RegistrationResultPayload(const RegistrationResult& result) {
  if (!FitsBits(result.Mode, kModeBits) || !FitsBits(result.Code, kCodeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(result.Mode, kModeBits);
  p->WriteBits(result.Code, kCodeBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> MarriageNewsPayload(const MarriageNews& news) {
  auto p = NewPayload();
  p->WriteBool(news.Divorced);
  if (!news.Divorced && !WriteName(*p, news.Spouse)) return nullptr;
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> ExperienceDetailsPayload(const ExperienceDetails& details) {
  auto p = NewPayload();
  for (size_t i = 0; i < kExperienceFigures; ++i) {
    const FigureWidths& w = kFigureWidths[i];
    // A figure above its limit is clamped rather than refusing the whole message, so the escaped
    // writer always gets a value its widths can hold.
    p->WriteEscaped(std::min(details.Figures[i], ExperienceFigureLimit(i)), w.W1, w.W2, w.W3);
  }
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> ListWindowPayload(const std::vector<ListWindowColumn>& columns,
                                              const std::vector<ListWindowEntry>& entries) {
  // Both counts are checked up front, since they are written before any column or entry.
  if (!FitsBits(columns.size(), kColumnCountBits) || !FitsBits(entries.size(), kEntryCountBits))
    return nullptr;
  auto p = NewPayload();
  p->WriteBits(static_cast<uint32_t>(columns.size()), kColumnCountBits);
  for (const ListWindowColumn& column : columns) {
    // A column that does not fit abandons the payload. The partly written stream is freed together
    // with p.
    if (!FitsBits(column.X, kColumnBits) || !FitsBits(column.Width, kColumnBits)) return nullptr;
    p->WriteBits(column.X, kColumnBits);
    p->WriteBits(column.Width, kColumnBits);
  }
  p->WriteBits(static_cast<uint32_t>(entries.size()), kEntryCountBits);
  for (const ListWindowEntry& entry : entries) {
    // The text length must fit the 7-bit Str7 width, in the way a Str4 width of 4 allows 15
    // characters.
    if (!FitsBits(entry.Column, kEntryColumnBits) || !FitsBits(entry.Text.size(), kEntryTextWidth))
      return nullptr;
    p->WriteBits(entry.Column, kEntryColumnBits);
    WriteStr(*p, entry.Text, kEntryTextWidth);
    p->WriteBits(entry.Translucency, 8);
    p->WriteBool(false);  // the default font
    p->WriteBool(false);  // no offsets
    p->WriteBool(false);
    // The colour flag tells the reader whether three colour bytes follow.
    p->WriteBool(entry.Colour.has_value());
    if (entry.Colour) {
      // The parts are sent low byte first, so 0xBBGGRR goes out as RR, GG, BB. For example,
      // 0x0000FF sends 255, 0, 0.
      for (int32_t shift = 0; shift < 24; shift += kColourPartBits)
        p->WriteBits((*entry.Colour >> shift) & 0xFF, kColourPartBits);
    }
  }
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> RenameRequestPayload(std::string_view name) {
  auto p = NewPayload();
  // ReadRenameRequest accepts only code 0.
  p->WriteBits(0, kRenameCodeBits);
  if (!WriteName(*p, name)) return nullptr;
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> RegistrationRequestPayload(const RegistrationRequest& request) {
  // The partner name's length must fit the Str4 width, the same width WriteStr uses below.
  if (!FitsBits(request.Mode, kModeBits) || !FitsBits(request.Partner.size(), kPartnerNameWidth)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(request.Mode, kModeBits);
  WriteStr(*p, request.Partner, kPartnerNameWidth);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> WeddingRequestPayload(uint32_t npc_ref) {
  if (!FitsBits(npc_ref, kNpcRefBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(npc_ref, kNpcRefBits);
  return Padded(std::move(p));
}
