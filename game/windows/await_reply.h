#pragma once

// A request's answer awaited under a modal handler: the reply of one kind goes to `on_answer`
// (after the handler is gone, so the answer may open or close windows); a lost connection
// runs `on_lost`, if given. Other kinds pass by.

#include <cstdint>
#include <functional>

#include "protocol/messages.h"

class ZO_ModalHandler;

ZO_ModalHandler* AwaitReply(uint8_t kind, std::function<void(ServerMessage&)> on_answer,
                            std::function<void()> on_lost = nullptr);
