#pragma once

// The invisible handler that freezes the interface while a request waits for its reply, and the
// transient texts: the information bar and the stacked notifications.

#include <functional>
#include <string>

#include "ui/dialogs.h"
#include "ui/labels.h"

class ZO_ModalHandler : public ZO_BlankLabel {
 public:
  using ReplyCallback = std::function<void(ZO_ModalHandler*, ServerMessage&, uint8_t)>;

  // Becomes the modal control; the requester gives it the focus and stores its context in the
  // Tag words.
  explicit ZO_ModalHandler(ReplyCallback on_reply);
  // Gives back the focus and the modal control that were in force, where they still live.
  ~ZO_ModalHandler() override;

  void HandleMessage(ServerMessage& message, uint8_t kind) override;

  ReplyCallback OnReply;
  ZO_ModalScope Saved;
};

// The one-line information bar; it deletes itself when its lifetime has passed.
class ZO_InformationBar : public ZO_TextLabel {
 public:
  ZO_InformationBar(std::string text, int32_t lifetime);
  ~ZO_InformationBar() override;
  void Update() override;

  int32_t Lifetime = 0;
};

constexpr int32_t kInformationLifetime = 160;
// Replaces the information bar's text.
void ShowInformation(std::string text, int32_t lifetime = kInformationLifetime);

// A bold text that stacks upward (private) or downward (global) and fades away. At most
// kMaxNotifications of each kind are open: a new one past that deletes the oldest of its kind
// first, so a flood from the server cannot pile up controls.
constexpr int32_t kMaxNotifications = 5;

class ZO_PrivateNotification : public ZO_TextLabel {
 public:
  ZO_PrivateNotification(std::string text, uint32_t colour, int32_t x);
  ~ZO_PrivateNotification() override;
  void Update() override;

  int32_t ID = 0;
};

class ZO_GlobalNotification : public ZO_TextLabel {
 public:
  ZO_GlobalNotification(std::string text, uint32_t colour, int32_t x);
  ~ZO_GlobalNotification() override;
  void Update() override;

  int32_t ID = 0;
};
