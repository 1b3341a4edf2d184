#pragma once

// The player's private mails: thirteen rows at a time (date, sender, subject and a state icon,
// with reply and delete buttons), a new-mail button and a close button. A left press on a row
// reads the mail; answers wait under a modal handler. The window is modal and an interaction
// window while it is open.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game_context.h"
#include "game/windows/letter_list_window.h"
#include "protocol/mail_messages.h"

class ZO_Button;
class ZO_MailWindow;
class ZO_PostWindow;
class ZO_TextLabel;

struct ZO_Mail {
  std::string Sender;
  std::string Subject;
  uint16_t MailId = 0;
  uint8_t Flags = 0;  // bit 0 read; bits 1 and 2 pick the icon
  std::string Date;
};

class ZO_MailControl : public ZO_Control {
 public:
  ZO_MailControl(GameContext& game, double x, double y, ZO_MailWindow& window);
  ~ZO_MailControl() override;
  void Draw() override;
  void SetMail(const ZO_Mail* mail);

  const ZO_Mail* Mail = nullptr;
  ZO_Button* ReplyButton = nullptr;
  ZO_Button* DeleteButton = nullptr;

 private:
  GameContext& game_;
};

class ZO_MailWindow : public ZO_LetterListWindow {
 public:
  ZO_MailWindow(GameContext& game, std::vector<ZO_Mail> mails);
  ~ZO_MailWindow() override;

  bool HandleMouse(const MouseEvent& event) override;

  void Refill();
  // Marks the mail read and asks for its text.
  void Read(size_t index);
  void AskDelete(const ZO_Mail& mail);
  // The server deleted the mail: the ids above it move down by one.
  void Deleted(uint16_t id);
  // A new letter, or an answer to a mail.
  ZO_PostWindow* Write(const ZO_Mail* answering);

  GameContext& Game;
  std::vector<ZO_Mail> Mails;
  std::array<ZO_MailControl*, kRows> Rows{};
  ZO_TextLabel* EmptyLabel = nullptr;
};

// The mails of a listing, their ids counting down from its first id, each dated `age` seconds
// before now, local time, without seconds.
std::vector<ZO_Mail> MailsOfListing(const MailListing& listing);
// "Re: " before the subject, unless it already starts with two of them.
std::string ReplySubject(const std::string& subject);
// Sends a written mail and waits for the answer.
void SendMail(ZO_PostWindow& post);
// The mail list arrived: the window opens unless one is open.
void OpenMailWindow(GameContext& game, const MailListing& listing);
