/*
 * Encodes and decodes the board and mail messages. Helpers in the anonymous namespace handle a
 * text's subject and lines, the limits a text must meet, and the result-coded answer shared by
 * post reads and mail reads, where a mail read adds an age. Readers read in wire order and pass
 * their result through IfComplete. Writers check every limit before writing and return null when
 * anything does not fit.
 */
#include "protocol/mail_messages.h"

#include "protocol/field_codecs.h"
#include "protocol/messages.h"

namespace {

// Result codes are U4, ids U16, list counts U8 and line counts U10; subjects, lines and titles are
// Str7, Str8 and Str8; ages are U30 and mail flags U3.
constexpr int32_t kCodeBits = 4;
constexpr int32_t kIdBits = 16;
constexpr int32_t kCountBits = 8;
constexpr int32_t kLineCountBits = 10;
constexpr int32_t kSubjectBits = 7;
constexpr int32_t kLineBits = 8;
constexpr int32_t kTitleBits = 8;
constexpr int32_t kAgeBits = 30;
constexpr int32_t kFlagBits = 3;

// The line count and the lines; none for a count past kMaxMailLines. Reading stops where
// the payload ends.
std::optional<std::vector<std::string>> ReadLines(TBitStream& p) {
  const uint32_t count = p.ReadBits(kLineCountBits);
  // The U10 field could carry up to 1023, but a count of 1000, for example, makes the whole
  // message none.
  if (count > kMaxMailLines) return std::nullopt;
  std::vector<std::string> lines;
  // Lines past the end of the payload are not read; IfComplete in the caller then rejects the
  // message.
  for (uint32_t i = 0; i < count && !p.Exhausted(); ++i) lines.push_back(ReadStr(p, kLineBits));
  return lines;
}

void WriteLines(TBitStream& p, const std::vector<std::string>& lines) {
  // Writes without checking, so callers run TextFits first.
  p.WriteBits(static_cast<uint32_t>(lines.size()), kLineCountBits);
  for (const std::string& line : lines) WriteStr(p, line, kLineBits);
}

std::optional<WrittenText> ReadText(TBitStream& p) {
  WrittenText text;
  text.Subject = ReadStr(p, kSubjectBits);
  std::optional<std::vector<std::string>> lines = ReadLines(p);
  if (!lines) return std::nullopt;
  text.Lines = std::move(*lines);
  return text;
}

// Holds a text to the Str7 subject, the Str8 lines and kMaxMailLines; a 128-character subject, for
// example, fails.
bool TextFits(const WrittenText& text) {
  if (text.Subject.size() > kMaxMailSubject || text.Lines.size() > kMaxMailLines) return false;
  for (const std::string& line : text.Lines) {
    if (line.size() > kMaxMailLine) return false;
  }
  return true;
}

void WriteText(TBitStream& p, const WrittenText& text) {
  WriteStr(p, text.Subject, kSubjectBits);
  WriteLines(p, text.Lines);
}

std::optional<ReadResult> ReadAnswer(TBitStream& p, bool with_age) {
  ReadResult read;
  read.Result = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  // A nonzero result carries nothing after the code.
  if (read.Result == 0) {
    // On the wire the author comes before the subject, and a mail's age sits between subject and
    // lines, so ReadText is not used here.
    read.Author = ReadName(p);
    read.Text.Subject = ReadStr(p, kSubjectBits);
    if (with_age) read.AgeSeconds = p.ReadBits(kAgeBits);
    std::optional<std::vector<std::string>> lines = ReadLines(p);
    if (!lines) return std::nullopt;
    read.Text.Lines = std::move(*lines);
  }
  return IfComplete(p, std::move(read));
}

std::unique_ptr<TBitStream> AnswerPayload(const ReadResult& read, bool with_age) {
  if (!FitsBits(read.Result, kCodeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(read.Result, kCodeBits);
  if (read.Result == 0) {
    // TextFits and the age check run before WriteName, which writes the author when it succeeds;
    // the subject then follows the author.
    if (!TextFits(read.Text) || (with_age && !FitsBits(read.AgeSeconds, kAgeBits)) ||
        !WriteName(*p, read.Author)) {
      return nullptr;
    }
    WriteStr(*p, read.Text.Subject, kSubjectBits);
    if (with_age) p->WriteBits(read.AgeSeconds, kAgeBits);
    WriteLines(*p, read.Text.Lines);
  }
  return Padded(std::move(p));
}

}  // namespace

std::optional<BoardPost> ReadBoardPost(TBitStream& p) {
  BoardPost post;
  // A line count past the limit gives none before IfComplete is reached.
  post.Board = static_cast<uint16_t>(p.ReadBits(kIdBits));
  std::optional<WrittenText> text = ReadText(p);
  if (!text) return std::nullopt;
  post.Text = std::move(*text);
  return IfComplete(p, std::move(post));
}

std::optional<PostReference> ReadPostReference(TBitStream& p) {
  PostReference reference;
  reference.Board = static_cast<uint16_t>(p.ReadBits(kIdBits));
  reference.Post = static_cast<uint16_t>(p.ReadBits(kIdBits));
  return IfComplete(p, reference);
}

std::optional<MailToSend> ReadMailToSend(TBitStream& p) {
  MailToSend mail;
  mail.Recipient = ReadName(p);
  std::optional<WrittenText> text = ReadText(p);
  if (!text) return std::nullopt;
  mail.Text = std::move(*text);
  return IfComplete(p, std::move(mail));
}

std::optional<uint16_t> ReadMailId(TBitStream& p) {
  const auto id = static_cast<uint16_t>(p.ReadBits(kIdBits));
  return IfComplete(p, id);
}

std::optional<BoardListing> ReadBoardListing(TBitStream& p) {
  BoardListing listing;
  listing.Title = ReadStr(p, kTitleBits);
  listing.Board = static_cast<uint16_t>(p.ReadBits(kIdBits));
  // The count comes before FirstPost on the wire, and each entry is an author name then a subject.
  const uint32_t count = p.ReadBits(kCountBits);
  listing.FirstPost = static_cast<uint16_t>(p.ReadBits(kIdBits));
  // The loop stops at the count or at the end of the payload, whichever comes first.
  for (uint32_t i = 0; i < count && !p.Exhausted(); ++i) {
    BoardListing::Entry entry;
    entry.Author = ReadName(p);
    entry.Subject = ReadStr(p, kSubjectBits);
    listing.Posts.push_back(std::move(entry));
  }
  return IfComplete(p, std::move(listing));
}

std::optional<MailListing> ReadMailListing(TBitStream& p) {
  MailListing listing;
  const uint32_t count = p.ReadBits(kCountBits);
  listing.FirstMail = static_cast<uint16_t>(p.ReadBits(kIdBits));
  // Each entry is read as name, subject, age and flags, the order MailListingPayload writes.
  for (uint32_t i = 0; i < count && !p.Exhausted(); ++i) {
    MailListing::Entry entry;
    entry.Sender = ReadName(p);
    entry.Subject = ReadStr(p, kSubjectBits);
    entry.AgeSeconds = p.ReadBits(kAgeBits);
    entry.Flags = static_cast<uint8_t>(p.ReadBits(kFlagBits));
    listing.Mails.push_back(std::move(entry));
  }
  return IfComplete(p, std::move(listing));
}

// Posts have no age and mails do, so both reads share ReadAnswer and differ only in the age flag.
std::optional<ReadResult> ReadPostRead(TBitStream& p) {
  return ReadAnswer(p, false);
}

std::optional<ReadResult> ReadMailRead(TBitStream& p) {
  return ReadAnswer(p, true);
}

std::optional<DeleteMailResult> ReadDeleteMailResult(TBitStream& p) {
  DeleteMailResult result;
  result.Result = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  // The mail id follows only a zero result.
  if (result.Result == 0) result.Mail = static_cast<uint16_t>(p.ReadBits(kIdBits));
  return IfComplete(p, result);
}

std::optional<uint8_t> ReadMailCode(TBitStream& p) {
  const auto code = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  return IfComplete(p, code);
}

std::optional<uint32_t> ReadNewMailCount(TBitStream& p) {
  // The count uses the escaped form with widths 4, 8 and 16, the same widths NewMailCountPayload
  // checks with FitsEscaped.
  const uint32_t count = p.ReadEscaped(4, 8, 16);
  return IfComplete(p, count);
}

std::unique_ptr<TBitStream> BoardPostPayload(const BoardPost& post) {
  if (!TextFits(post.Text)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(post.Board, kIdBits);
  WriteText(*p, post.Text);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> PostReferencePayload(const PostReference& reference) {
  // Both ids are uint16_t and their fields are 16 bits, so nothing needs checking.
  auto p = NewPayload();
  p->WriteBits(reference.Board, kIdBits);
  p->WriteBits(reference.Post, kIdBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> MailToSendPayload(const MailToSend& mail) {
  if (!TextFits(mail.Text)) return nullptr;
  auto p = NewPayload();
  if (!WriteName(*p, mail.Recipient)) return nullptr;
  WriteText(*p, mail.Text);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> MailIdPayload(uint16_t mail) {
  auto p = NewPayload();
  p->WriteBits(mail, kIdBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> BoardListingPayload(const BoardListing& listing) {
  // Up to 255 posts fit the U8 count; a longer title or more posts gives null.
  if (listing.Title.size() > kMaxBoardTitle || !FitsBits(listing.Posts.size(), kCountBits)) {
    return nullptr;
  }
  auto p = NewPayload();
  WriteStr(*p, listing.Title, kTitleBits);
  p->WriteBits(listing.Board, kIdBits);
  p->WriteBits(static_cast<uint32_t>(listing.Posts.size()), kCountBits);
  p->WriteBits(listing.FirstPost, kIdBits);
  for (const BoardListing::Entry& entry : listing.Posts) {
    // Each entry's subject is checked before its author is written, and a failure anywhere drops
    // the partly built payload.
    if (entry.Subject.size() > kMaxMailSubject || !WriteName(*p, entry.Author)) return nullptr;
    WriteStr(*p, entry.Subject, kSubjectBits);
  }
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> MailListingPayload(const MailListing& listing) {
  if (!FitsBits(listing.Mails.size(), kCountBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(static_cast<uint32_t>(listing.Mails.size()), kCountBits);
  p->WriteBits(listing.FirstMail, kIdBits);
  for (const MailListing::Entry& entry : listing.Mails) {
    // Every check runs before this entry is written; AgeSeconds up to 2^30 - 1 and Flags up to 7
    // pass.
    if (entry.Subject.size() > kMaxMailSubject || !FitsBits(entry.AgeSeconds, kAgeBits) ||
        !FitsBits(entry.Flags, kFlagBits) || !WriteName(*p, entry.Sender)) {
      return nullptr;
    }
    WriteStr(*p, entry.Subject, kSubjectBits);
    p->WriteBits(entry.AgeSeconds, kAgeBits);
    p->WriteBits(entry.Flags, kFlagBits);
  }
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> PostReadPayload(const ReadResult& read) {
  return AnswerPayload(read, false);
}

std::unique_ptr<TBitStream> MailReadPayload(const ReadResult& read) {
  return AnswerPayload(read, true);
}

std::unique_ptr<TBitStream> DeleteMailResultPayload(const DeleteMailResult& result) {
  if (!FitsBits(result.Result, kCodeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(result.Result, kCodeBits);
  // Mirrors ReadDeleteMailResult: the id is written only for result 0.
  if (result.Result == 0) p->WriteBits(result.Mail, kIdBits);
  return Padded(std::move(p));
}

// Codes 0 to 15 fit; 16 or more gives null.
std::unique_ptr<TBitStream> MailCodePayload(uint8_t code) {
  if (!FitsBits(code, kCodeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(code, kCodeBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> NewMailCountPayload(uint32_t count) {
  if (!FitsEscaped(count, {4, 8, 16})) return nullptr;
  auto p = NewPayload();
  p->WriteEscaped(count, 4, 8, 16);
  return Padded(std::move(p));
}
