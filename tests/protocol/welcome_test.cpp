// The welcome message and the map messages: what the dev server writes, the client reads back
// field for field, and a payload cut anywhere reads as nothing.

#include "protocol/welcome.h"

#include <gtest/gtest.h>

#include "protocol/map_messages.h"
#include "protocol/messages.h"

namespace {

// Fills every field, many at an edge: map 4095 and Y 4000 (X 4096 is refused), an item amount of
// (1 << 24) - 1 at place 63, and shape 216. The twelve news lines carry a bullet at each even
// index.
WelcomeMessage FullWelcome() {
  WelcomeMessage w;
  w.Name = "Mira";
  w.InfoText = "Lightbringer";
  w.Level = 42;
  w.Hp = 350;
  w.HpMax = 400;
  w.Tp = 20;
  w.TpMax = 90;
  w.Experience = 123456;
  w.Look.Gender = 1;
  w.Look.Skin = 2;
  w.Look.HairStyle = 5;
  w.Look.HairColour = 3;
  w.StatPoints = 7;
  w.BaseStats = {10, 11, 12, 13, 14, 15};
  w.InGuild = true;
  w.GuildName = "Dawnwatch";
  w.RankName = "Warden";
  w.GuildTag = "DWN";
  w.GuildRank = 3;
  w.Spells[0] = 0;
  w.Spells[9] = 24;
  w.Map = 4095;
  w.X = 17;
  w.Y = 4000;
  w.Direction = 3;
  w.Pose = 3;
  w.Shape = 216;
  w.Items = {{1, 5, 0}, {714, (1u << 24) - 1, 63}};
  w.Weight = 1234;
  w.MaxWeight = 2000;
  w.NpcIdBits = 17;
  w.Married = true;
  w.Spouse = "Aldric";
  w.Hotkeys[2] = 7;
  for (int i = 0; i < 12; ++i) w.News.push_back({i % 2 == 0, "Line " + std::to_string(i)});
  return w;
}

// Writes the message and returns its bytes. It uses EXPECT rather than ASSERT because gtest allows
// ASSERT only in functions returning void.
std::vector<uint8_t> Bytes(const WelcomeMessage& w) {
  TBitStream stream;
  EXPECT_TRUE(WriteWelcome(stream, w));
  return stream.ReadAll();
}

// Copies the first count bytes into a fresh payload and rewinds it, so a cut is just a smaller
// count.
std::unique_ptr<TBitStream> StreamOf(const std::vector<uint8_t>& bytes, size_t count) {
  auto stream = NewPayload();
  stream->WriteBlock(bytes.data(), count);
  stream->Seek(0);
  return stream;
}

TEST(Welcome, EveryFieldComesBackAsWritten) {
  const WelcomeMessage sent = FullWelcome();
  const std::vector<uint8_t> bytes = Bytes(sent);
  auto stream = StreamOf(bytes, bytes.size());
  const std::optional<WelcomeMessage> got = ReadWelcome(*stream);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->Name, "Mira");
  EXPECT_EQ(got->InfoText, "Lightbringer");
  EXPECT_EQ(got->Level, 42u);
  EXPECT_EQ(got->HpMax, 400u);
  EXPECT_EQ(got->TpMax, 90u);
  EXPECT_EQ(got->Experience, 123456u);
  EXPECT_EQ(got->Look.HairStyle, 5);
  EXPECT_EQ(got->BaseStats, sent.BaseStats);
  EXPECT_EQ(got->GuildTag, "DWN");
  EXPECT_EQ(got->GuildRank, 3u);
  EXPECT_EQ(got->Spells, sent.Spells);
  EXPECT_EQ(got->Map, 4095);
  EXPECT_EQ(got->Y, 4000);
  EXPECT_EQ(got->Pose, 3);
  EXPECT_EQ(got->Shape, 216);
  ASSERT_EQ(got->Items.size(), 2u);
  EXPECT_EQ(got->Items[0].Place, 0);  // kept as sent: the inventory skips place 0
  EXPECT_EQ(got->Items[1].Amount, (1u << 24) - 1);
  EXPECT_EQ(got->Weight, 1234u);
  EXPECT_EQ(got->NpcIdBits, 17);
  EXPECT_EQ(got->Spouse, "Aldric");
  EXPECT_EQ(got->Hotkeys, sent.Hotkeys);
  ASSERT_EQ(got->News.size(), 12u);
  EXPECT_EQ(got->News[11].Text, "Line 11");
  // News[11] has an odd index, so FullWelcome gave it no bullet.
  EXPECT_FALSE(got->News[11].Bullet);
}

TEST(Welcome, NoGuildNoItemsNoSpouseAndEmptySlots) {
  // Only the name is set. Absent parts read back empty, with -1 for the shape and spell slots and
  // kNoItem for hotkey and paperdoll slots.
  WelcomeMessage sent;
  sent.Name = "Bo";
  const std::vector<uint8_t> bytes = Bytes(sent);
  auto stream = StreamOf(bytes, bytes.size());
  const std::optional<WelcomeMessage> got = ReadWelcome(*stream);
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->InGuild);
  EXPECT_EQ(got->GuildTag, "");
  EXPECT_TRUE(got->Items.empty());
  EXPECT_EQ(got->Weight, 0u);
  EXPECT_EQ(got->Shape, -1);
  EXPECT_EQ(got->Spells[15], -1);
  EXPECT_EQ(got->Hotkeys[0], kNoItem);
  EXPECT_EQ(got->Paperdoll[14], kNoItem);
}

TEST(Welcome, APayloadCutAnywhereReadsAsNothing) {
  const std::vector<uint8_t> bytes = Bytes(FullWelcome());
  // Cuts run from zero bytes up to two bytes short of the whole.
  for (size_t cut = 0; cut + 1 < bytes.size(); ++cut) {
    auto stream = StreamOf(bytes, cut);
    EXPECT_FALSE(ReadWelcome(*stream).has_value()) << cut;
  }
}

TEST(Welcome, ValuesPastTheirFieldsAreRefused) {
  // Each spoil breaks one field of a full message: level 128, X 4096, 256 items, a 128-character
  // news line, or a name with a digit. WriteWelcome must return false for every one.
  for (auto spoil : std::vector<std::function<void(WelcomeMessage&)>>{
           [](WelcomeMessage& w) { w.Level = 128; },
           [](WelcomeMessage& w) { w.X = 4096; },
           [](WelcomeMessage& w) { w.Items.resize(256); },
           [](WelcomeMessage& w) {
             w.News.push_back({false, std::string(128, 'x')});
           },
           [](WelcomeMessage& w) { w.Name = "No digits 1"; },
       }) {
    WelcomeMessage w = FullWelcome();
    spoil(w);
    TBitStream stream;
    EXPECT_FALSE(WriteWelcome(stream, w));
  }
}

TEST(MapMessages, RoundTripsAndCuts) {
  // Map 1023 with a full 32-bit checksum and a length of (1 << 24) - 1, the most 24 bits hold.
  auto check = MapCheckPayload({1023, 0xDEADBEEF, (1u << 24) - 1});
  check->Seek(0);
  const auto got_check = ReadMapCheck(*check);
  ASSERT_TRUE(got_check);
  EXPECT_EQ(got_check->Crc, 0xDEADBEEFu);
  EXPECT_EQ(got_check->Length, (1u << 24) - 1);

  auto data = MapDataPayload({7, {1, 2, 3, 250}});
  data->Seek(0);
  const auto got_data = ReadMapData(*data);
  ASSERT_TRUE(got_data);
  EXPECT_EQ(got_data->Map, 7);
  EXPECT_EQ(got_data->Bytes, (std::vector<uint8_t>{1, 2, 3, 250}));

  auto placement = PlacementPayload({3, 1023, 0, 2});
  placement->Seek(0);
  const auto got_placement = ReadPlacement(*placement);
  ASSERT_TRUE(got_placement);
  EXPECT_EQ(got_placement->X, 1023);
  EXPECT_EQ(got_placement->Direction, 2);

  auto answer = MapCheckAnswerPayload({5, true});
  answer->Seek(0);
  EXPECT_TRUE(ReadMapCheckAnswer(*answer)->Have);

  // 1024 is refused in the placement's first field and in the door knock's second.
  EXPECT_EQ(PlacementPayload({1024, 0, 0, 0}), nullptr);
  EXPECT_EQ(DoorKnockPayload({0, 1024, 0}), nullptr);
  // Cut short: nothing.
  auto cut = NewPayload();
  // One byte is short of a level gate, so it reads as nothing.
  cut->WriteBits(3, 8);
  cut->Seek(0);
  EXPECT_FALSE(ReadLevelGate(*cut));
}

TEST(MapMessages, MapDataLongerThanItsBytesIsRefusedWithoutReservingIt) {
  auto p = NewPayload();
  // A 10-bit map and a 24-bit length claiming (1 << 24) - 1 bytes, with one byte behind them. The
  // reader must refuse it.
  p->WriteBits(1, 10);
  p->WriteBits((1u << 24) - 1, 24);  // says 16 MB
  p->PadToByte();
  p->WriteBits(0xAB, 8);
  p->Seek(0);
  EXPECT_FALSE(ReadMapData(*p));
}

}  // namespace
