/*
 * Installs a focused modal handler that deletes itself on the awaited reply kind or on a lost
 * connection, and then runs the matching callback.
 */
#include "game/windows/await_reply.h"

#include "ui/overlays.h"
#include "ui/toolkit.h"

ZO_ModalHandler* AwaitReply(uint8_t awaited, std::function<void(ServerMessage&)> on_answer,
                            std::function<void()> on_lost) {
  auto* handler =
      new ZO_ModalHandler([awaited, on_answer = std::move(on_answer), on_lost = std::move(on_lost)](
                              ZO_ModalHandler* h, ServerMessage& message, uint8_t kind) {
        if (kind == kLostConnectionKind) {
          const auto lost = on_lost;
          delete h;
          if (lost) lost();
          return;
        }
        if (kind != awaited) return;
        // The callback is copied out first, because deleting h destroys this lambda and the
        // callbacks it captured.
        const auto answer = on_answer;
        delete h;
        answer(message);
      });
  handler->SetFocus();
  return handler;
}
