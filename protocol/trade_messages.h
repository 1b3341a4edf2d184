#pragma once

// Trading between two players on the wire: the request and its answer (client kind 27), the
// trade window's actions (28), the question and the start (server kind 47), a refusal (48) and
// the window's updates (49). Readers are pure: none when the payload ends early; values are
// checked by their users.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/bit_stream.h"
#include "protocol/shop_messages.h"

inline constexpr int32_t kTradeAmountBits = 31;
inline constexpr int32_t kTradeStackCountBits = 8;

namespace trade_answer {
inline constexpr uint8_t kAsk = 0;
inline constexpr uint8_t kAccept = 1;
inline constexpr uint8_t kDecline = 2;
}  // namespace trade_answer

namespace trade_action {
inline constexpr uint8_t kAbort = 0;
inline constexpr uint8_t kAdd = 1;
inline constexpr uint8_t kRemove = 2;
inline constexpr uint8_t kAgree = 3;
}  // namespace trade_action

namespace trade_update {
inline constexpr uint8_t kAborted = 0;
inline constexpr uint8_t kOffers = 1;
inline constexpr uint8_t kAgreement = 3;
inline constexpr uint8_t kDone = 5;
}  // namespace trade_update

// Client kind 27.
struct TradeAnswer {
  uint8_t Code = trade_answer::kAsk;  // 2 bits
  std::string Name;
};
// Client kind 28.
struct TradeAction {
  uint8_t Code = trade_action::kAbort;  // U4
  uint16_t Type = 0;                    // only for add and remove
  uint32_t Amount = 0;                  // 31 bits; only for add and remove
};
// Server kind 47.
struct TradeQuestion {
  uint8_t Code = 0;  // U2: 0 the named player asks, 1 the trade with the named player starts
  std::string Name;
};
// Server kind 49.
struct TradeUpdate {
  uint8_t Code = trade_update::kAborted;  // U4
  std::vector<StoredStack> Partner, Own;  // offers: count U8, then (type, amount 31) each
  bool OwnSide = false;                   // agreement: false the partner's, true the own
  bool Trading = true;                    // agreement: true "Trading", false "Agreed"
};

std::optional<TradeAnswer> ReadTradeAnswer(TBitStream& payload);
std::optional<TradeAction> ReadTradeAction(TBitStream& payload);
std::optional<TradeQuestion> ReadTradeQuestion(TBitStream& payload);
std::optional<uint8_t> ReadTradeRefusal(TBitStream& payload);
std::optional<TradeUpdate> ReadTradeUpdate(TBitStream& payload);

// Padded, ready to queue; none for a name the name codec refuses or a value past its field.
std::unique_ptr<TBitStream> TradeAnswerPayload(const TradeAnswer& answer);
std::unique_ptr<TBitStream> TradeActionPayload(const TradeAction& action);
std::unique_ptr<TBitStream> TradeQuestionPayload(const TradeQuestion& question);
std::unique_ptr<TBitStream> TradeRefusalPayload(uint8_t code);
std::unique_ptr<TBitStream> TradeUpdatePayload(const TradeUpdate& update);
