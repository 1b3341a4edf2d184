/*
 * Encodes and decodes the locker and chest messages. Contents are a count followed by stacks, each
 * an item type and an escaped amount. The locker uses an 8-bit count and a first amount width of
 * 7, and a chest uses a 4-bit count and a width of 6. Single stores into either container use the
 * locker's Esc(7, 16, 31). Transfers and changes carry a flag that picks between a stack and a
 * position or row, and the writers check only the branch they will write. LockerChangePayload
 * writes code 0 itself, while ReadLockerChange expects the caller to have read that code with
 * ReadContainerCode.
 */
#include "protocol/container_messages.h"

#include "protocol/field_codecs.h"
#include "protocol/messages.h"

namespace {

constexpr int32_t kCodeBits = 4;
constexpr int32_t kPositionBits = 8;
constexpr int32_t kRowBits = 4;

// Locker amounts are escaped over widths 7, 16 and 31.
uint32_t ReadLockerAmount(TBitStream& p) {
  return p.ReadEscaped(7, 16, 31);
}
void WriteLockerAmount(TBitStream& p, uint32_t amount) {
  p.WriteEscaped(amount, 7, 16, 31);
}
bool FitsLockerAmount(uint32_t amount) {
  return FitsEscaped(amount, {7, 16, 31});
}

// The vector is sized from the count before any stack is read. A count of 3 therefore yields three
// stacks, filled in wire order.
std::vector<StoredStack> ReadStacks(TBitStream& p, int32_t count_bits, int32_t first_width) {
  std::vector<StoredStack> stacks(p.ReadBits(count_bits));
  for (StoredStack& stack : stacks) {
    stack.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
    stack.Amount = p.ReadEscaped(first_width, 16, 31);
  }
  return stacks;
}

bool WriteStacks(TBitStream& p, const std::vector<StoredStack>& stacks, int32_t count_bits,
                 int32_t first_width) {
  // Every stack is checked before any bit is written, so a refusal leaves p without even the
  // count.
  if (!FitsBits(stacks.size(), count_bits)) return false;
  for (const StoredStack& stack : stacks) {
    if (!FitsBits(stack.Type, kItemTypeBits) || !FitsEscaped(stack.Amount, {first_width, 16, 31})) {
      return false;
    }
  }
  p.WriteBits(static_cast<uint32_t>(stacks.size()), count_bits);
  for (const StoredStack& stack : stacks) {
    p.WriteBits(stack.Type, kItemTypeBits);
    p.WriteEscaped(stack.Amount, first_width, 16, 31);
  }
  return true;
}

}  // namespace

std::optional<LockerContents> ReadLockerContents(TBitStream& p) {
  LockerContents contents;
  // The capacity comes before the stack list, matching LockerContentsPayload.
  contents.Capacity = static_cast<uint8_t>(p.ReadBits(kLockerCapacityBits));
  contents.Stacks = ReadStacks(p, kLockerCountBits, 7);
  return IfComplete(p, std::move(contents));
}

std::optional<ChestContents> ReadChestContents(TBitStream& p) {
  ChestContents contents;
  contents.Container = static_cast<uint16_t>(p.ReadBits(kContainerIdBits));
  contents.Stacks = ReadStacks(p, kChestCountBits, 6);
  return IfComplete(p, std::move(contents));
}

std::optional<uint8_t> ReadContainerCode(TBitStream& p) {
  return IfComplete(p, static_cast<uint8_t>(p.ReadBits(kCodeBits)));
}

std::optional<LockerChange> ReadLockerChange(TBitStream& p) {
  LockerChange change;
  change.Add = p.ReadBool();
  if (change.Add) {
    change.Stack.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
    change.Stack.Amount = ReadLockerAmount(p);
  } else {
    change.Position = static_cast<uint8_t>(p.ReadBits(kPositionBits));
  }
  return IfComplete(p, change);
}

std::optional<uint16_t> ReadContainerId(TBitStream& p) {
  return IfComplete(p, static_cast<uint16_t>(p.ReadBits(kContainerIdBits)));
}

std::optional<LockerTransfer> ReadLockerTransfer(TBitStream& p) {
  LockerTransfer transfer;
  transfer.Store = p.ReadBool();
  if (transfer.Store) {
    transfer.Stack.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
    transfer.Stack.Amount = ReadLockerAmount(p);
  } else {
    // Positions here are escaped over 7 and 8 bits, whereas ReadLockerChange reads a plain 8-bit
    // position.
    transfer.Position = p.ReadEscaped(7, 8);
  }
  return IfComplete(p, transfer);
}

std::optional<ChestTransfer> ReadChestTransfer(TBitStream& p) {
  ChestTransfer transfer;
  transfer.Store = p.ReadBool();
  // The container id sits between the flag and the detail in both branches.
  transfer.Container = static_cast<uint16_t>(p.ReadBits(kContainerIdBits));
  if (transfer.Store) {
    transfer.Stack.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
    transfer.Stack.Amount = ReadLockerAmount(p);
  } else {
    transfer.Row = static_cast<uint8_t>(p.ReadBits(kRowBits));
  }
  return IfComplete(p, transfer);
}

std::unique_ptr<TBitStream> LockerContentsPayload(const LockerContents& contents) {
  auto p = NewPayload();
  p->WriteBits(contents.Capacity, kLockerCapacityBits);
  if (!WriteStacks(*p, contents.Stacks, kLockerCountBits, 7)) return nullptr;
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> ChestContentsPayload(const ChestContents& contents) {
  auto p = NewPayload();
  p->WriteBits(contents.Container, kContainerIdBits);
  // The container is written before the stacks are checked, but a refusal still returns no
  // payload.
  if (!WriteStacks(*p, contents.Stacks, kChestCountBits, 6)) return nullptr;
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> ContainerCodePayload(uint8_t code) {
  if (!FitsBits(code, kCodeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(code, kCodeBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> LockerChangePayload(const LockerChange& change) {
  if (change.Add &&
      (!FitsBits(change.Stack.Type, kItemTypeBits) || !FitsLockerAmount(change.Stack.Amount))) {
    return nullptr;
  }
  auto p = NewPayload();
  // Code 0 comes first, so a reader takes it with ReadContainerCode and the rest with
  // ReadLockerChange.
  p->WriteBits(0, kCodeBits);
  p->WriteBool(change.Add);
  if (change.Add) {
    p->WriteBits(change.Stack.Type, kItemTypeBits);
    WriteLockerAmount(*p, change.Stack.Amount);
  } else {
    // A uint8_t position always fits 8 bits, so the removal branch needs no check.
    p->WriteBits(change.Position, kPositionBits);
  }
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> ContainerIdPayload(uint16_t container) {
  auto p = NewPayload();
  // A uint16_t id always fits the 16-bit field, so this writer never refuses.
  p->WriteBits(container, kContainerIdBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> LockerTransferPayload(const LockerTransfer& t) {
  // Only the branch that will be written is checked: the stack when storing, the escaped position
  // when retrieving.
  if (t.Store ? !FitsBits(t.Stack.Type, kItemTypeBits) || !FitsLockerAmount(t.Stack.Amount)
              : !FitsEscaped(t.Position, {7, 8})) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBool(t.Store);
  if (t.Store) {
    p->WriteBits(t.Stack.Type, kItemTypeBits);
    WriteLockerAmount(*p, t.Stack.Amount);
  } else {
    p->WriteEscaped(t.Position, 7, 8);
  }
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> ChestTransferPayload(const ChestTransfer& t) {
  // When taking a stack, the row must fit 4 bits. The container id needs no check because it is a
  // uint16_t.
  if (t.Store ? !FitsBits(t.Stack.Type, kItemTypeBits) || !FitsLockerAmount(t.Stack.Amount)
              : !FitsBits(t.Row, kRowBits)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBool(t.Store);
  p->WriteBits(t.Container, kContainerIdBits);
  if (t.Store) {
    p->WriteBits(t.Stack.Type, kItemTypeBits);
    WriteLockerAmount(*p, t.Stack.Amount);
  } else {
    p->WriteBits(t.Row, kRowBits);
  }
  return Padded(std::move(p));
}
