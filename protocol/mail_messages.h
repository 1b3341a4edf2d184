#pragma once

// Letters between characters and the posts of town boards on the wire.
// Client kinds: 50 post on a board, 51 read a post, 52 ask for the mail list, 53 send a mail,
// 54 delete a mail, 55 read a mail. Server kinds: 69 a board's posts, 79 the outcome of a post,
// 80 a post read, 81 the mail list, 82 the outcome of a mail sent, 83 of a deletion, 84 a mail
// read, 85 the count of new mails.
// Ids count down from the first one a list names: the newest entry comes first, and an entry's
// id is its place among the older ones, so a deletion lowers the ids above it by one.
// Readers are pure: none when the payload ends early or a line count passes kMaxMailLines.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/bit_stream.h"

inline constexpr uint32_t kMaxMailLines = 999;  // the line count is U10; fewer than 1000
inline constexpr size_t kMaxListedMails = 255;  // count U8
inline constexpr size_t kMaxMailSubject = 127;  // Str7
inline constexpr size_t kMaxMailLine = 255;     // Str8
inline constexpr size_t kMaxBoardTitle = 255;   // Str8

// A letter or a post as written: the subject and the lines of text.
struct WrittenText {
  std::string Subject;
  std::vector<std::string> Lines;
};

// Client kind 50.
struct BoardPost {
  uint16_t Board = 0;
  WrittenText Text;
};
// Client kind 51.
struct PostReference {
  uint16_t Board = 0;
  uint16_t Post = 0;
};
// Client kind 53.
struct MailToSend {
  std::string Recipient;
  WrittenText Text;
};

// Server kind 69.
struct BoardListing {
  struct Entry {
    std::string Author;
    std::string Subject;
  };
  std::string Title;
  uint16_t Board = 0;
  uint16_t FirstPost = 0;
  std::vector<Entry> Posts;  // count U8
};
// Server kind 81.
struct MailListing {
  struct Entry {
    std::string Sender;
    std::string Subject;
    uint32_t AgeSeconds = 0;  // U30
    uint8_t Flags = 0;        // U3: bit 0 read
  };
  uint16_t FirstMail = 0;
  std::vector<Entry> Mails;  // count U8
};
// Server kinds 80 (a post: no age) and 84 (a mail). Only result 0 carries the text.
struct ReadResult {
  uint8_t Result = 0;  // U4
  std::string Author;
  uint32_t AgeSeconds = 0;  // 84 only
  WrittenText Text;
};
// Server kind 83.
struct DeleteMailResult {
  uint8_t Result = 0;  // U4
  uint16_t Mail = 0;   // result 0 only
};

std::optional<BoardPost> ReadBoardPost(TBitStream& payload);
std::optional<PostReference> ReadPostReference(TBitStream& payload);
std::optional<MailToSend> ReadMailToSend(TBitStream& payload);
// Client kinds 54 and 55: a mail id.
std::optional<uint16_t> ReadMailId(TBitStream& payload);

std::optional<BoardListing> ReadBoardListing(TBitStream& payload);
std::optional<MailListing> ReadMailListing(TBitStream& payload);
std::optional<ReadResult> ReadPostRead(TBitStream& payload);
std::optional<ReadResult> ReadMailRead(TBitStream& payload);
std::optional<DeleteMailResult> ReadDeleteMailResult(TBitStream& payload);
// Server kinds 79 and 82: a result code U4.
std::optional<uint8_t> ReadMailCode(TBitStream& payload);
// Server kind 85.
std::optional<uint32_t> ReadNewMailCount(TBitStream& payload);

// Padded, ready to queue; none for a name the name codec refuses, or a text, a count or a
// value its field cannot carry whole.
std::unique_ptr<TBitStream> BoardPostPayload(const BoardPost& post);
std::unique_ptr<TBitStream> PostReferencePayload(const PostReference& reference);
std::unique_ptr<TBitStream> MailToSendPayload(const MailToSend& mail);
std::unique_ptr<TBitStream> MailIdPayload(uint16_t mail);

std::unique_ptr<TBitStream> BoardListingPayload(const BoardListing& listing);
std::unique_ptr<TBitStream> MailListingPayload(const MailListing& listing);
std::unique_ptr<TBitStream> PostReadPayload(const ReadResult& read);
std::unique_ptr<TBitStream> MailReadPayload(const ReadResult& read);
std::unique_ptr<TBitStream> DeleteMailResultPayload(const DeleteMailResult& result);
std::unique_ptr<TBitStream> MailCodePayload(uint8_t code);
std::unique_ptr<TBitStream> NewMailCountPayload(uint32_t count);
