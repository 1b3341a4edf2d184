/*
 * Reads and writes the four friend and ignore list messages. Each reader reads its fields in wire
 * order and hands the result to IfComplete. Each writer checks field widths first and returns null
 * for any value or name it cannot carry.
 */
#include "protocol/list_messages.h"

#include "protocol/field_codecs.h"
#include "protocol/messages.h"

namespace {

// The list, the has-list flag, the operation and the result all travel in four bits, and the name
// count in sixteen.
constexpr int32_t kFieldBits = 4;
constexpr int32_t kCountBits = 16;
constexpr uint8_t kOperationAdd = 1;

}  // namespace

std::optional<ListContents> ReadListContents(TBitStream& p) {
  ListContents contents;
  contents.List = static_cast<uint8_t>(p.ReadBits(kFieldBits));
  // Only 1 announces names; any other value means the copy is current.
  contents.HasList = p.ReadBits(kFieldBits) == 1;
  if (contents.HasList) {
    const uint32_t count = p.ReadBits(kCountBits);
    // The count is the sender's word, so the loop also stops once the stream is exhausted.
    for (uint32_t i = 0; i < count && !p.Exhausted(); ++i) {
      std::string name = ReadName(p);
      // A name cut off by the end of the payload is not kept.
      if (p.Exhausted()) break;
      contents.Names.push_back(std::move(name));
    }
  }
  return IfComplete(p, std::move(contents));
}

// The wire carries no count, so the caller says how many flags to read; for example, 3 names reads
// 3 booleans after the 4-bit list.
std::optional<std::pair<uint8_t, std::vector<bool>>> ReadListStates(TBitStream& p, size_t names) {
  const auto list = static_cast<uint8_t>(p.ReadBits(kFieldBits));
  std::vector<bool> online;
  for (size_t i = 0; i < names && !p.Exhausted(); ++i) online.push_back(p.ReadBool());
  return IfComplete(p, std::pair{list, std::move(online)});
}

std::optional<ListChangeResult> ReadListChangeResult(TBitStream& p) {
  ListChangeResult result;
  result.List = static_cast<uint8_t>(p.ReadBits(kFieldBits));
  result.Operation = static_cast<uint8_t>(p.ReadBits(kFieldBits));
  result.Result = static_cast<uint8_t>(p.ReadBits(kFieldBits));
  // The online flag is read only for a successful add, matching ListChangeResultPayload.
  if (result.Result == 0 && result.Operation == kOperationAdd) result.Online = p.ReadBool();
  return IfComplete(p, result);
}

std::optional<std::pair<bool, std::string>> ReadFriendPresence(TBitStream& p) {
  const bool online = p.ReadBool();
  std::string name = ReadName(p);
  return IfComplete(p, std::pair{online, std::move(name)});
}

std::unique_ptr<TBitStream> ListContentsPayload(const ListContents& contents) {
  if (!FitsBits(contents.List, kFieldBits) || !FitsBits(contents.Names.size(), kCountBits)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(contents.List, kFieldBits);
  // With HasList false, neither the count nor the names are written, even when Names is not empty.
  p->WriteBits(contents.HasList ? 1 : 0, kFieldBits);
  if (contents.HasList) {
    p->WriteBits(static_cast<uint32_t>(contents.Names.size()), kCountBits);
    for (const std::string& name : contents.Names) {
      // A refused name discards the whole partly written payload.
      if (!WriteName(*p, name)) return nullptr;
    }
  }
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> ListStatesPayload(uint8_t list, const std::vector<bool>& online) {
  if (!FitsBits(list, kFieldBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(list, kFieldBits);
  // No count precedes the flags, so the reader must hold a list of the same length.
  for (bool flag : online) p->WriteBool(flag);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> ListChangeResultPayload(const ListChangeResult& r) {
  if (!FitsBits(r.List, kFieldBits) || !FitsBits(r.Operation, kFieldBits) ||
      !FitsBits(r.Result, kFieldBits)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(r.List, kFieldBits);
  p->WriteBits(r.Operation, kFieldBits);
  p->WriteBits(r.Result, kFieldBits);
  if (r.Result == 0 && r.Operation == kOperationAdd) p->WriteBool(r.Online);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> FriendPresencePayload(bool online, const std::string& name) {
  auto p = NewPayload();
  p->WriteBool(online);
  if (!WriteName(*p, name)) return nullptr;
  return Padded(std::move(p));
}
