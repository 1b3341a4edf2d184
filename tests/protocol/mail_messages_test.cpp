// Letters and town board posts on the wire: every message round-trips, reads as nothing when
// cut short, is not written when a field cannot carry it, and a line count past the limit
// reads as nothing.

#include <gtest/gtest.h>

#include "protocol/mail_messages.h"
#include "protocol/messages.h"
#include "tests/protocol/round_trip.h"

namespace {

// The 255-character line is the longest allowed, since a 256-character line is refused below, and
// the empty line checks that blank lines survive.
WrittenText Letter() {
  return {"Re: the old mine", {"Meet me at the gate.", "", std::string(255, 'x')}};
}

TEST(MailMessages, RequestsRoundTripAndReadNothingWhenCut) {
  {
    // Board 65535 is at the top of an unsigned 16-bit range.
    const auto payload = BoardPostPayload({65535, Letter()});
    const auto back = RoundTrip<BoardPost>(payload, ReadBoardPost);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Board, 65535);
    EXPECT_EQ(back->Text.Subject, Letter().Subject);
    EXPECT_EQ(back->Text.Lines, Letter().Lines);
    ExpectCutReadsNothing<BoardPost>(payload, ReadBoardPost);
  }
  {
    const auto payload = PostReferencePayload({3, 40000});
    const auto back = RoundTrip<PostReference>(payload, ReadPostReference);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Board, 3);
    EXPECT_EQ(back->Post, 40000);
    ExpectCutReadsNothing<PostReference>(payload, ReadPostReference);
  }
  {
    // The recipient is written in lowercase and read back capitalised as "Bram", while a name
    // containing a digit is refused below.
    const auto payload = MailToSendPayload({"bram", Letter()});
    const auto back = RoundTrip<MailToSend>(payload, ReadMailToSend);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Recipient, "Bram");
    EXPECT_EQ(back->Text.Lines, Letter().Lines);
    ExpectCutReadsNothing<MailToSend>(payload, ReadMailToSend);
  }
  {
    // Mail id 513 is just past 512.
    const auto payload = MailIdPayload(513);
    EXPECT_EQ(RoundTrip<uint16_t>(payload, ReadMailId), 513);
    ExpectCutReadsNothing<uint16_t>(payload, ReadMailId);
  }
}

TEST(MailMessages, ListsAndAnswersRoundTripAndReadNothingWhenCut) {
  {
    // The listing carries a title, a board, the index of its first post and two author-and-subject
    // pairs.
    const auto payload = BoardListingPayload(
        {"Brackenford town board", 2, 9, {{"Mira", "Wolves"}, {"Bram", "Ore"}}});
    const auto back = RoundTrip<BoardListing>(payload, ReadBoardListing);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Title, "Brackenford town board");
    EXPECT_EQ(back->Board, 2);
    EXPECT_EQ(back->FirstPost, 9);
    ASSERT_EQ(back->Posts.size(), 2u);
    EXPECT_EQ(back->Posts[1].Author, "Bram");
    EXPECT_EQ(back->Posts[1].Subject, "Ore");
    ExpectCutReadsNothing<BoardListing>(payload, ReadBoardListing);
  }
  {
    const auto payload =
        MailListingPayload({1, {{"Mira", "Hi", (1u << 30) - 1, 7}, {"Ola", "", 0, 0}}});
    const auto back = RoundTrip<MailListing>(payload, ReadMailListing);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->FirstMail, 1);
    ASSERT_EQ(back->Mails.size(), 2u);
    EXPECT_EQ(back->Mails[0].AgeSeconds, (1u << 30) - 1);
    EXPECT_EQ(back->Mails[0].Flags, 7);
    EXPECT_EQ(back->Mails[1].Sender, "Ola");
    ExpectCutReadsNothing<MailListing>(payload, ReadMailListing);
  }
  // A mail read carries its age; a post read does not, and the two differ on the wire.
  ReadResult read{0, "Mira", 3600, Letter()};
  {
    // The mail read brings back the 3600-second age along with the author and text.
    const auto payload = MailReadPayload(read);
    const auto back = RoundTrip<ReadResult>(payload, ReadMailRead);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Author, "Mira");
    EXPECT_EQ(back->AgeSeconds, 3600u);
    EXPECT_EQ(back->Text.Lines, Letter().Lines);
    ExpectCutReadsNothing<ReadResult>(payload, ReadMailRead);
  }
  {
    const auto payload = PostReadPayload(read);
    const auto back = RoundTrip<ReadResult>(payload, ReadPostRead);
    ASSERT_TRUE(back);
    // The same 3600 is written, but a post read returns an age of 0.
    EXPECT_EQ(back->AgeSeconds, 0u);
    EXPECT_EQ(back->Text.Subject, Letter().Subject);
    ExpectCutReadsNothing<ReadResult>(payload, ReadPostRead);
  }
  // Refusals carry the code alone.
  for (uint8_t code : {1, 2}) {
    // Codes 1 and 2 come back with an empty Author, even though they are written with an empty
    // letter.
    const auto back = RoundTrip<ReadResult>(MailReadPayload({code, "", 0, {}}), ReadMailRead);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Result, code);
    EXPECT_TRUE(back->Author.empty());
  }
  {
    // The mail number 3 survives alongside result 0.
    const auto payload = DeleteMailResultPayload({0, 3});
    const auto back = RoundTrip<DeleteMailResult>(payload, ReadDeleteMailResult);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Mail, 3);
    ExpectCutReadsNothing<DeleteMailResult>(payload, ReadDeleteMailResult);
  }
  EXPECT_EQ(RoundTrip<uint8_t>(MailCodePayload(2), ReadMailCode), 2);
  // A count of 300 round-trips, and 15 + 255 + 65535 = 65805 is refused below.
  EXPECT_EQ(RoundTrip<uint32_t>(NewMailCountPayload(300), ReadNewMailCount), 300u);
}

TEST(MailMessages, WhatAFieldCannotCarryIsNotWritten) {
  // The three texts break a limit each: a 128-character subject, a 256-character line, and 1000
  // lines. Every writer that takes a WrittenText refuses all three.
  WrittenText long_subject{std::string(128, 's'), {"text"}};
  WrittenText long_line{"Subject", {std::string(256, 'l')}};
  WrittenText too_many{"Subject", std::vector<std::string>(1000, "line")};
  for (const WrittenText& text : {long_subject, long_line, too_many}) {
    EXPECT_EQ(BoardPostPayload({1, text}), nullptr);
    EXPECT_EQ(MailToSendPayload({"Bram", text}), nullptr);
    EXPECT_EQ(MailReadPayload({0, "Bram", 0, text}), nullptr);
  }
  EXPECT_EQ(MailToSendPayload({"Br4m", Letter()}), nullptr);
  // A listing of 256 entries is refused.
  EXPECT_EQ(MailListingPayload({0, std::vector<MailListing::Entry>(256, {"Mira", "s", 0, 0})}),
            nullptr);
  EXPECT_EQ(MailListingPayload({0, {{"Mira", "s", 1u << 30, 0}}}), nullptr);
  EXPECT_EQ(MailListingPayload({0, {{"Mira", "s", 0, 8}}}), nullptr);
  EXPECT_EQ(BoardListingPayload({std::string(256, 't'), 1, 0, {}}), nullptr);
  // Mail code 16 is refused, while 2 round-trips above.
  EXPECT_EQ(MailCodePayload(16), nullptr);
  EXPECT_EQ(NewMailCountPayload(15 + 255 + 65535), nullptr);
}

TEST(MailMessages, ALineCountPastTheLimitReadsAsNothing) {
  for (uint32_t count : {999u, 1000u, 1023u}) {
    auto p = NewPayload();
    // The fields are board 1, the subject "Spam", a 10-bit line count, and one 8-bit zero field
    // per line.
    p->WriteBits(1, 16);
    p->WriteString("Spam", 7);
    p->WriteBits(count, 10);
    for (uint32_t i = 0; i < count; ++i) p->WriteBits(0, 8);
    p->PadToByte();
    p->Seek(0);
    const std::optional<BoardPost> post = ReadBoardPost(*p);
    // The 10-bit count can state up to 1023, so the reader itself must reject counts above
    // kMaxMailLines; 999, 1000 and 1023 are tried against that limit.
    EXPECT_EQ(post.has_value(), count <= kMaxMailLines) << count;
  }
}

}  // namespace
