// The chat line of the game screen: what a typed line sends, where it is echoed, the whisper
// rules, the tile commands and the channel icon; on a client entered into the game.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/view/chat_input.h"
#include "game/view/game_screen.h"
#include "library/bit_stream.h"
#include "protocol/chat_messages.h"
#include "protocol/kinds.h"
#include "tests/game/enter_game_fixture.h"
#include "ui/chat_window.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/overlays.h"
#include "world/world.h"

namespace {

// Each test starts with the character chosen and in the game: the server has recorded a Ready
// request and the chat field holds the keyboard focus, so Type and PressKey reach the field.
class ChatInputTest : public EnterGameTest {
 protected:
  void SetUp() override {
    EnterGameTest::SetUp();
    LogInAndChoose();
    ASSERT_TRUE(PassUntil([&] { return received.count(client_kind::kReady) == 1; }));
    ASSERT_TRUE(PassUntil([&] { return Edit().HasFocus(); }));
  }

  ChatInput& Box() { return client->View->ChatBox; }
  ZO_Edit& Edit() { return *client->View->ChatBox.ChatEdit; }
  ZO_ChatWindow& Chat() { return *client->View->Chat; }
  World& State() { return *client->State; }

  // Enter on a line in the field; the tile (map 5, 10, 20) selected or none.
  void Enter(const std::string& text, bool tile_selected) {
    // Map 5 is set for every call; -1 on both coordinates stands for no selected tile, so a tile
    // command then keeps its placeholder as typed.
    State().CurrentMapID = 5;
    State().MapSelX = tile_selected ? 10 : -1;
    State().MapSelY = tile_selected ? 20 : -1;
    Edit().Text = text;
    Box().SendChat();
    // Two passes, so that the request the line sends is recorded in `received` before the checks
    // read it.
    Pass();
    Pass();
  }

  // The chat requests the server received, decoded.
  std::vector<std::string> SentChat() {
    // Decodes each recorded chat payload in order. A payload ReadChatRequest rejects becomes
    // "<unreadable>", so the equality checks still fail and show where.
    std::vector<std::string> texts;
    for (const std::vector<uint8_t>& bytes : received[client_kind::kChat]) {
      TBitStream payload;
      payload.WriteBlock(bytes.data(), bytes.size());
      // WriteBlock leaves the position at the end of the data; reading must start from bit 0.
      payload.Seek(0);
      std::optional<std::string> text = ReadChatRequest(payload);
      texts.push_back(text.value_or("<unreadable>"));
    }
    return texts;
  }

  static std::string LastLine(const ZO_ChatList* list) {
    // An empty list, or a last node without data, gives "", which never equals an expected line.
    const auto* last = list->ChatLines.Last;
    return last != nullptr && last->Data != nullptr ? last->Data->Message : "";
  }

  std::string Information() {
    ZO_InformationBar* bar = client->Interface->InformationBar;
    // No bar open reads as "", the value a case expects when nothing is reported.
    return bar != nullptr ? bar->Text : "";
  }
};

// One typed line and all that should follow from it. An empty optional means that nothing may
// appear there.
struct SendCase {
  const char* typed;
  bool tile_selected;
  std::optional<std::string> sent;
  std::optional<std::string> bubble;  // the main character's new bubble
  // Checked only when a bubble is expected; the group line "'to the group" expects kind 1, plain
  // speech 0.
  int32_t bubble_kind;
  std::optional<std::string> local_line;
  std::optional<std::string> global_line;
  std::optional<std::string> private_line;  // on the private list of "Bobby"
  std::string information;
};

TEST_F(ChatInputTest, ALineIsEchoedWhereThePlayerExpectsItAndSentPrepared) {
  const std::string whisper_error = kWhisperFormatError;
  // The tile cases show the substitution: "$w x" on tile (5, 10, 20) is sent as "$w 5 10 20" and
  // "$wpx Bob" as "$wp 5 10 20 Bob". "$s xy" is left as typed, as is every command without a tile.
  // The refused whispers are a name of 3 letters, a name of 16 and a missing or blank message.
  const SendCase cases[] = {
      {"hello there", false, "hello there", "hello there", 0, "Mira  hello there", {}, {}, ""},
      {"#loc", false, "#loc", {}, 0, {}, {}, {}, ""},
      {"#usage", false, "#usage", {}, 0, {}, {}, {}, ""},
      {"~hi", false, "~hi", {}, 0, {}, "Mira  hi", {}, ""},
      {"%hi", false, "%hi", {}, 0, {}, "Mira  hi", {}, ""},
      {"~", false, "~", {}, 0, {}, "Mira", {}, ""},
      {"'to the group", false, "'to the group", "to the group", 1, {}, {}, {}, ""},
      {"&raw", false, "&raw", {}, 0, {}, {}, {}, ""},
      {"$w x", false, "$w x", {}, 0, {}, {}, {}, ""},
      {"$w x", true, "$w 5 10 20", {}, 0, {}, {}, {}, ""},
      {"$s x", true, "$s 5 10 20", {}, 0, {}, {}, {}, ""},
      {"$s xy", true, "$s xy", {}, 0, {}, {}, {}, ""},
      {"$wpx Bob", true, "$wp 5 10 20 Bob", {}, 0, {}, {}, {}, ""},
      {"$wpx Bob", false, "$wpx Bob", {}, 0, {}, {}, {}, ""},
      {"!Bobby hi there", false, "!Bobby hi there", {}, 0, {}, {}, "Mira  hi there", ""},
      {"!Bob hi", false, {}, {}, 0, {}, {}, {}, whisper_error},
      {"!Bobby", false, {}, {}, 0, {}, {}, {}, whisper_error},
      {"!Bobby ", false, {}, {}, 0, {}, {}, {}, whisper_error},
      {"!Sixteen_letters1 hi", false, {}, {}, 0, {}, {}, {}, whisper_error},
      {"", false, {}, {}, 0, {}, {}, {}, ""},
  };
  for (const SendCase& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"" + (c.tile_selected ? " on a tile" : ""));
    // Each case starts from a clean slate, so nothing left by the case before can satisfy its
    // checks.
    received[client_kind::kChat].clear();
    State().MainChar->Bubble.reset();
    delete client->Interface->InformationBar;
    // The list sizes before sending let the checks demand exactly one new line, or none.
    const int32_t local_lines = Chat().Local()->ChatLines.NodeCount;
    const int32_t global_lines = Chat().Lists[ZO_ChatWindow::kGlobal]->ChatLines.NodeCount;
    Enter(c.typed, c.tile_selected);

    const std::vector<std::string> sent = SentChat();
    if (c.sent) {
      EXPECT_EQ(sent, std::vector<std::string>{*c.sent});
    } else {
      EXPECT_TRUE(sent.empty());
    }
    const auto& bubble = State().MainChar->Bubble;
    EXPECT_EQ(bubble.has_value(), c.bubble.has_value());
    if (bubble && c.bubble) {
      EXPECT_EQ(bubble->Text, *c.bubble);
      EXPECT_EQ(bubble->Kind, c.bubble_kind);
    }
    EXPECT_EQ(Chat().Local()->ChatLines.NodeCount, local_lines + (c.local_line ? 1 : 0));
    if (c.local_line) {
      EXPECT_EQ(LastLine(Chat().Local()), *c.local_line);
    }
    const ZO_ChatList* global = Chat().Lists[ZO_ChatWindow::kGlobal];
    EXPECT_EQ(global->ChatLines.NodeCount, global_lines + (c.global_line ? 1 : 0));
    // "Name" + two blanks + an empty message: the wrapped line loses the trailing blanks.
    if (c.global_line) {
      EXPECT_EQ(LastLine(global).substr(0, c.global_line->size()), *c.global_line);
    }
    if (c.private_line) {
      // Opening the conversation with "Bobby" gives its list, so the last line of that list can be
      // compared.
      ZO_ChatList* conversation = Chat().OpenPrivateChat("Bobby");
      ASSERT_NE(conversation, nullptr);
      EXPECT_EQ(LastLine(conversation), *c.private_line);
    }
    EXPECT_EQ(Information(), c.information);
    // Every case ends with an empty field, even the refused whispers. Only a line that grows too
    // long is kept (see below).
    EXPECT_TRUE(Edit().Text.empty());
  }
}

TEST_F(ChatInputTest, PingIsTimedByTheClockItsAnswerIsShownWith) {
  // The answer is held back so that the clock can move in between.
  server->SetHandler(client_kind::kPing, [](TDevServer&, SessionId, TBitStream&) {});
  // The clock is moved before sending and again while the answer is held back. So "42 ms" can only
  // come from the time between the request and its answer, not from the clock's absolute value.
  clock->Advance(5000);
  Enter("#ping", false);
  // "#ping" goes out as its own request with an empty payload; no chat request is sent and no
  // bubble appears.
  EXPECT_TRUE(received[client_kind::kChat].empty());
  ASSERT_EQ(received[client_kind::kPing].size(), 1u);
  EXPECT_TRUE(received[client_kind::kPing][0].empty());
  EXPECT_FALSE(State().MainChar->Bubble.has_value());
  EXPECT_TRUE(Edit().Text.empty());

  clock->Advance(42);
  server->SendFrame(Session(), server_kind::kPingAnswer, {});
  ASSERT_TRUE(PassUntil([&] { return Information().find("ping") != std::string::npos; }));
  EXPECT_EQ(Information(), "[Information] Your ping to the server is 42 ms");
}

TEST_F(ChatInputTest, AFullFieldIsSentWholeWithItsLengthField) {
  const std::string text(kChatEditMaxLength, 'a');
  Enter(text, false);
  ASSERT_EQ(received[client_kind::kChat].size(), 1u);
  TBitStream payload;
  const std::vector<uint8_t>& bytes = received[client_kind::kChat][0];
  payload.WriteBlock(bytes.data(), bytes.size());
  payload.Seek(0);
  // The length field is read raw, before ReadChatRequest decodes the line again, so a wrong length
  // would show here.
  EXPECT_EQ(payload.ReadBits(7), 109u);
  EXPECT_EQ(SentChat(), std::vector<std::string>{text});
}

TEST_F(ChatInputTest, InAPrivateTabTheTabNamesThePartner) {
  ZO_ChatList* conversation = Chat().OpenPrivateChat("Bobby");
  ASSERT_NE(conversation, nullptr);
  Chat().SelectTab(conversation->Tab);
  ASSERT_EQ(Chat().ShownList(), conversation);

  // In a private tab, "!" with no name is sent with the tab's partner put in, and it is echoed in
  // that conversation.
  Enter("!how are you", false);
  EXPECT_EQ(SentChat(), std::vector<std::string>{"!Bobby how are you"});
  EXPECT_EQ(LastLine(conversation), "Mira  how are you");
  EXPECT_TRUE(Information().empty());

  // Without "!" the line is local speech even here.
  received[client_kind::kChat].clear();
  Enter("hello", false);
  EXPECT_EQ(SentChat(), std::vector<std::string>{"hello"});
  EXPECT_EQ(LastLine(Chat().Local()), "Mira  hello");

  // "!" alone has no message.
  received[client_kind::kChat].clear();
  Enter("!", false);
  EXPECT_TRUE(SentChat().empty());
  EXPECT_EQ(Information(), kWhisperFormatError);
}

TEST_F(ChatInputTest, AWhisperThatGrowsPastTheLineLimitIsRefusedAndKeptForShortening) {
  const std::string partner = "Bartholomewsson";  // 15 letters, the longest name
  ZO_ChatList* conversation = Chat().OpenPrivateChat(partner);
  ASSERT_NE(conversation, nullptr);
  Chat().SelectTab(conversation->Tab);
  const int32_t lines = conversation->ChatLines.NodeCount;

  // 1 + 15 + 1 + 109 = 126 characters once the name is put in.
  const std::string typed = "!" + std::string(kChatEditMaxLength - 1, 'w');
  Enter(typed, false);
  EXPECT_TRUE(SentChat().empty());
  EXPECT_EQ(Information(), kChatTooLongError);
  EXPECT_EQ(conversation->ChatLines.NodeCount, lines);
  EXPECT_EQ(Edit().Text, typed);

  // The longest that fits: 124 characters.
  delete client->Interface->InformationBar;
  // The filler is sized so that the line sent is exactly the limit: 1 for "!", then 15 for the
  // name, then 1 blank, then kMaxChatLineLength - 17.
  const std::string fits = "!" + std::string(kMaxChatLineLength - partner.size() - 2, 'w');
  Enter(fits, false);
  ASSERT_EQ(SentChat().size(), 1u);
  EXPECT_EQ(SentChat()[0].size(), kMaxChatLineLength);
  EXPECT_TRUE(Information().empty());
  EXPECT_TRUE(Edit().Text.empty());
}

TEST_F(ChatInputTest, ATileCommandThatGrowsPastTheLineLimitIsRefused) {
  // The largest map number and coordinates make the numbers put into "$wpx" as long as they can
  // be, so the grown line passes the limit.
  State().CurrentMapID = 65535;
  State().MapSelX = 4095;
  State().MapSelY = 4095;
  const std::string typed = "$wpx" + std::string(kChatEditMaxLength - 4, 'n');
  Edit().Text = typed;
  Box().SendChat();
  Pass();
  EXPECT_TRUE(SentChat().empty());
  EXPECT_EQ(Information(), kChatTooLongError);
  // As with the whisper, a refusal for length leaves the typed text in the field for shortening.
  EXPECT_EQ(Edit().Text, typed);
}

TEST_F(ChatInputTest, TypedKeysReachTheFieldAndEnterSendsThem) {
  Type("hello");
  EXPECT_EQ(Edit().Text, "hello");
  PressKey(kVkEnter);
  EXPECT_EQ(SentChat(), std::vector<std::string>{"hello"});
  EXPECT_TRUE(Edit().Text.empty());

  // Arrow keys and Ctrl type nothing into the field.
  PressKey(kVkLeft);
  PressKey(kVkUp);
  PressKey(kVkCtrl);
  EXPECT_TRUE(Edit().Text.empty());

  // A window that took the keyboard gives it back when it closes.
  ShowNotice("Something happened.", "Information");
  ASSERT_NE(OpenNotice(), nullptr);
  EXPECT_FALSE(Edit().HasFocus());
  CloseNotice();
  ASSERT_TRUE(PassUntil([&] { return Edit().HasFocus(); }));
  Type("again");
  EXPECT_EQ(Edit().Text, "again");
}

TEST_F(ChatInputTest, TheIconFollowsTheFirstCharacter) {
  // Only the first character decides the icon. A "#" command shows the plain-speech icon 1, a
  // blank counts as plain text, and "$" and "@" share icon 5.
  const struct {
    const char* text;
    int32_t icon;
  } cases[] = {{"", 0},  {"a", 1}, {"#loc", 1}, {"!x", 2}, {"~", 3}, {"%", 3},
               {"'", 4}, {"$", 5}, {"@", 5},    {"&", 7},  {" ", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ChatPrefixIcon(c.text), c.icon) << '"' << c.text << '"';
  }

  EXPECT_EQ(Box().PrefixIcon->Look(), Box().PrefixPictures[0]);
  Type("!");
  EXPECT_EQ(Box().PrefixIcon->Look(), Box().PrefixPictures[2]);
  PressKey(kVkBack);
  EXPECT_EQ(Box().PrefixIcon->Look(), Box().PrefixPictures[0]);

  // Tab starts a global line only in an empty field.
  PressKey(kVkTab);
  EXPECT_EQ(Edit().Text, "~");
  EXPECT_EQ(Box().PrefixIcon->Look(), Box().PrefixPictures[3]);
  EXPECT_TRUE(Edit().HasFocus());
  // A second Tab, with "~" already in the field, leaves the text unchanged.
  PressKey(kVkTab);
  EXPECT_EQ(Edit().Text, "~");

  // The player menu's whisper entry; a text longer than the field is cut to it.
  Box().PutText("!Bobby ");
  EXPECT_EQ(Edit().Text, "!Bobby ");
  EXPECT_EQ(Box().PrefixIcon->Look(), Box().PrefixPictures[2]);
  EXPECT_TRUE(Edit().HasFocus());
  Box().PutText(std::string(200, 'z'));
  EXPECT_EQ(Edit().Text.size(), static_cast<size_t>(kChatEditMaxLength));
  // The literal is split so that "\x01" does not take the "b" into its hex escape. The control
  // character and the newline are both dropped, leaving "!Bobby ".
  Box().PutText(
      "!Bo\x01"
      "b\nby ");
  EXPECT_EQ(Edit().Text, "!Bobby ");

  // Sending empties the field and resets the icon.
  Edit().Text = "~x";
  // Text was written directly rather than typed, so the icon is brought up to date by hand. The
  // check after SendChat then shows that sending reset it.
  Box().UpdatePrefixIcon();
  Box().SendChat();
  EXPECT_EQ(Box().PrefixIcon->Look(), Box().PrefixPictures[0]);
}

TEST_F(ChatInputTest, ATextSentFromElsewhereGoesThroughTheField) {
  Type("half a sen");
  State().CurrentMapID = 5;
  State().MapSelX = 10;
  State().MapSelY = 20;
  // The sent text replaces the half-typed line instead of being appended to it; the field is empty
  // afterwards.
  Box().SendChatText("$s x");
  Pass();
  Pass();
  EXPECT_EQ(SentChat(), std::vector<std::string>{"$s 5 10 20"});
  EXPECT_EQ(Edit().Text, "");

  // F7 with no spell on its slot, while the field has the keyboard; no tile is under the mouse.
  received[client_kind::kChat].clear();
  Type("again");
  // 118 is the Windows virtual-key code of F7.
  constexpr int kVkF7 = 118;
  PressKey(kVkF7);
  EXPECT_EQ(SentChat(), std::vector<std::string>{"$s x"});
  EXPECT_EQ(Edit().Text, "");
}

TEST_F(ChatInputTest, OwnLinesAreLoggedWithTheirChannel) {
  Enter("hello", false);
  Enter("~to all", false);
  Enter("!Bobby psst", false);
  Enter("$w x", false);
  const std::string text = ChatLogText();
  // After the date and time: the channel tag, the name, two blanks, the text, CR LF.
  EXPECT_NE(text.find(" [LOC] Mira  hello\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" [GLB] Mira  to all\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" [WHO] Mira  ->Bobby psst\r\n"), std::string::npos) << text;
  // Tile commands are sent but not written to the log.
  EXPECT_EQ(text.find("$w x"), std::string::npos) << text;
}

}  // namespace
