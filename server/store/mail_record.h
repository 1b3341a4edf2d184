#pragma once

// Letters between characters and the posts of the town boards as the store keeps them. A
// text's lines are joined with '\n'. Times are unix seconds of the server's clock.

#include <cstdint>
#include <string>

// A letter or a post as a list shows it: no text.
struct MailSummary {
  int64_t Id = 0;  // the row, never reused
  std::string Sender;
  std::string Subject;
  int64_t SentAt = 0;
  uint8_t Flags = 0;  // bit 0 read
};

struct StoredMail {
  std::string Sender;
  std::string Subject;
  std::string Body;
  int64_t SentAt = 0;
};

struct NewMail {
  std::string Recipient;  // a character's name in any letter case
  std::string Sender;
  std::string Subject;
  std::string Body;
  int64_t SentAt = 0;
  // Refused when the recipient's stored ignore list holds the sender (the world checks the
  // list of a recipient in the game itself).
  bool CheckIgnores = true;
};

enum class MailResult {
  kSent,
  kNoRecipient,
  kIgnored,
  kMailboxFull,  // as many letters as allowed, none of them read
  kFailed,       // the database failed (logged)
};

struct MailDelivery {
  MailResult Result = MailResult::kFailed;
  int64_t Recipient = 0;  // the character, when sent
  uint32_t Unread = 0;    // its unread letters with this one
};

struct NewPost {
  uint16_t Board = 0;
  std::string Author;
  std::string Subject;
  std::string Body;
  int64_t PostedAt = 0;
};
