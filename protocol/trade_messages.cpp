/*
 * Reads and builds the trade messages between two players. In the action and update messages a
 * 4-bit code comes first and decides which fields follow: add and remove actions carry one stack,
 * an offers update carries two stack lists (partner's, then own), an agreement update carries two
 * flags, and every other code carries nothing more. Builders check all values, including each
 * stack of both lists, before writing, so they produce either a whole payload or null.
 */
#include "protocol/trade_messages.h"

#include "protocol/field_codecs.h"
#include "protocol/messages.h"

namespace {

constexpr int32_t kAnswerBits = 2;
constexpr int32_t kCodeBits = 4;
constexpr int32_t kQuestionBits = 2;

// Shared by ReadTradeAction and TradeActionPayload so both sides agree on which codes carry a type
// and an amount.
bool CarriesStack(uint8_t action) {
  return action == trade_action::kAdd || action == trade_action::kRemove;
}

std::vector<StoredStack> ReadOffer(TBitStream& p) {
  // The vector is sized from the 8-bit count (0..255) before its stacks are read; a payload that
  // ends inside the list is caught by the caller's IfComplete.
  std::vector<StoredStack> stacks(p.ReadBits(kTradeStackCountBits));
  for (StoredStack& stack : stacks) {
    stack.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
    stack.Amount = p.ReadBits(kTradeAmountBits);
  }
  return stacks;
}

bool FitsOffer(const std::vector<StoredStack>& stacks) {
  // The count must fit 8 bits, so a list of 256 or more stacks is refused; each amount must fit 31
  // bits, at most 2^31 - 1.
  if (!FitsBits(stacks.size(), kTradeStackCountBits)) return false;
  for (const StoredStack& stack : stacks) {
    if (!FitsBits(stack.Type, kItemTypeBits) || !FitsBits(stack.Amount, kTradeAmountBits)) {
      return false;
    }
  }
  return true;
}

void WriteOffer(TBitStream& p, const std::vector<StoredStack>& stacks) {
  // The cast cannot truncate only because FitsOffer was checked first.
  p.WriteBits(static_cast<uint32_t>(stacks.size()), kTradeStackCountBits);
  for (const StoredStack& stack : stacks) {
    p.WriteBits(stack.Type, kItemTypeBits);
    p.WriteBits(stack.Amount, kTradeAmountBits);
  }
}

// The code is checked before anything is written; when WriteName refuses the name, the partly
// written payload is dropped and null returned.
std::unique_ptr<TBitStream> CodeAndName(uint8_t code, int32_t width, const std::string& name) {
  if (!FitsBits(code, width)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(code, width);
  if (!WriteName(*p, name)) return nullptr;
  return Padded(std::move(p));
}

}  // namespace

std::optional<TradeAnswer> ReadTradeAnswer(TBitStream& p) {
  TradeAnswer answer;
  answer.Code = static_cast<uint8_t>(p.ReadBits(kAnswerBits));
  answer.Name = ReadName(p);
  return IfComplete(p, std::move(answer));
}

std::optional<TradeAction> ReadTradeAction(TBitStream& p) {
  TradeAction action;
  action.Code = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  if (CarriesStack(action.Code)) {
    action.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
    action.Amount = p.ReadBits(kTradeAmountBits);
  }
  return IfComplete(p, action);
}

std::optional<TradeQuestion> ReadTradeQuestion(TBitStream& p) {
  TradeQuestion question;
  question.Code = static_cast<uint8_t>(p.ReadBits(kQuestionBits));
  question.Name = ReadName(p);
  return IfComplete(p, std::move(question));
}

std::optional<uint8_t> ReadTradeRefusal(TBitStream& p) {
  return IfComplete(p, static_cast<uint8_t>(p.ReadBits(kCodeBits)));
}

std::optional<TradeUpdate> ReadTradeUpdate(TBitStream& p) {
  TradeUpdate update;
  update.Code = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  if (update.Code == trade_update::kOffers) {
    update.Partner = ReadOffer(p);
    update.Own = ReadOffer(p);
  } else if (update.Code == trade_update::kAgreement) {
    update.OwnSide = p.ReadBool();
    update.Trading = p.ReadBool();
  }
  return IfComplete(p, std::move(update));
}

std::unique_ptr<TBitStream> TradeAnswerPayload(const TradeAnswer& answer) {
  return CodeAndName(answer.Code, kAnswerBits, answer.Name);
}

std::unique_ptr<TBitStream> TradeActionPayload(const TradeAction& action) {
  // Type and amount are checked only for add and remove, since other codes do not write them.
  if (!FitsBits(action.Code, kCodeBits) ||
      (CarriesStack(action.Code) &&
       (!FitsBits(action.Type, kItemTypeBits) || !FitsBits(action.Amount, kTradeAmountBits)))) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(action.Code, kCodeBits);
  if (CarriesStack(action.Code)) {
    p->WriteBits(action.Type, kItemTypeBits);
    p->WriteBits(action.Amount, kTradeAmountBits);
  }
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> TradeQuestionPayload(const TradeQuestion& question) {
  return CodeAndName(question.Code, kQuestionBits, question.Name);
}

std::unique_ptr<TBitStream> TradeRefusalPayload(uint8_t code) {
  if (!FitsBits(code, kCodeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(code, kCodeBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> TradeUpdatePayload(const TradeUpdate& update) {
  if (!FitsBits(update.Code, kCodeBits)) return nullptr;
  const bool offers = update.Code == trade_update::kOffers;
  if (offers && (!FitsOffer(update.Partner) || !FitsOffer(update.Own))) return nullptr;
  auto p = NewPayload();
  p->WriteBits(update.Code, kCodeBits);
  if (offers) {
    WriteOffer(*p, update.Partner);
    WriteOffer(*p, update.Own);
  } else if (update.Code == trade_update::kAgreement) {
    p->WriteBool(update.OwnSide);
    p->WriteBool(update.Trading);
  }
  return Padded(std::move(p));
}
