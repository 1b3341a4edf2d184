// Trading between players: the other player's request to answer, the start of a trade, and
// the refusals. The trade's own updates are read by its window.

#include <string>

#include "game/dispatch/dispatcher.h"
#include "game/windows/feature_windows.h"
#include "game/windows/trade_window.h"
#include "protocol/kinds.h"
#include "protocol/messages.h"
#include "protocol/server_connection.h"
#include "protocol/trade_messages.h"
#include "ui/dialogs.h"
#include "ui/overlays.h"
#include "world/pc.h"
#include "world/world.h"

namespace replies {

bool TradeQuestionAsked(TDispatcher& d, ServerMessage& message) {
  const std::optional<TradeQuestion> question = ReadTradeQuestion(*message.Payload);
  if (!question) return false;
  GameContext& game = d.Game;
  // Code 1 opens the trade window, unless there are no feature windows or a trade window is
  // already open; the message is handled either way.
  if (question->Code == 1) {
    if (game.Windows == nullptr || game.Windows->Trade() != nullptr) return true;
    // The own name is empty while there is no main character.
    const std::string own = game.State.MainChar != nullptr ? game.State.MainChar->Name : "";
    game.Windows->SetTrade(new ZO_TradeWindow(game, question->Name, own));
    return true;
  }
  // Only code 0 asks for an answer; other codes, or a moment when no window may open, end here as
  // handled.
  if (question->Code != 0 || !d.MayOpen()) return true;
  const std::string name = question->Name;
  new ZO_PromptWindow(
      name + " requests to trade with you.\nDo you accept?", "Trade request",
      [&game, name](ZO_Dialog*, bool ok) {
        // Unlike the party prompt, both answers are sent: accept or decline, with the asker's
        // name.
        const TradeAnswer answer{ok ? trade_answer::kAccept : trade_answer::kDecline, name};
        if (auto payload = TradeAnswerPayload(answer)) {
          game.Connection.SendMessage(client_kind::kTradeRequest, std::move(payload));
        }
      });
  return true;
}

bool TradeRefused(TDispatcher&, ServerMessage& message) {
  const std::optional<uint8_t> code = ReadTradeRefusal(*message.Payload);
  if (!code) return false;
  // An unknown code falls back to a general text instead of showing nothing.
  static constexpr const char* kTexts[] = {"You already requested a trade",
                                           "This player ignores you",
                                           "You're not allowed to trade with this player",
                                           "This player is currently trading with someone else"};
  ShowInformation(std::string("[Warning] ") +
                  (*code < std::size(kTexts) ? kTexts[*code] : "You can't trade with this player"));
  return true;
}

}  // namespace replies
