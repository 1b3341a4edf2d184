/*
 * Checks spell-effect animations and emotes drawn over world objects. StartSpellAnimation looks an
 * effect up in its table and yields frames forward or reversed, and AgeOverlay steps it until its
 * lifetime runs out. ZO_Object holds at most one effect and one emote, which ShowSpellEffect and
 * ShowEmote replace and AgeOverlays ages. PlaceSpellEffect and PlaceEmote work out where they go
 * over an owner's rectangle. The drawing tests build small in-memory archives, load them into
 * shared picture tables and read back pixels painted through an ObjectPainter.
 */
#include "world/effect_overlays.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/effect_table.h"
#include "library/archive.h"
#include "library/archive_file.h"
#include "library/archive_writer.h"
#include "library/frame_buffer.h"
#include "library/text.h"
#include "world/actor_host.h"
#include "world/ground_item.h"
#include "world/npc.h"
#include "world/object_painter.h"
#include "world/pc.h"
#include "world/picture_numbers.h"
#include "world/picture_tables.h"

namespace {

using namespace pictures;

// Every frame shown, one update after another, until the animation ends.
std::vector<int32_t> FramesShown(ZO_SpellAnimation animation) {
  // Takes the frame before each step, so the result holds the age-0 frame and the last one, with
  // -1 where Frame() has none.
  std::vector<int32_t> frames;
  // The 100-step guard stops a test hang if AgeOverlay never returns false.
  for (int guard = 0; guard < 100; ++guard) {
    const std::optional<int32_t> frame = animation.Frame();
    frames.push_back(frame.value_or(-1));
    // AgeOverlay returning false means the animation has run out, so no frame after that is
    // recorded.
    if (!AgeOverlay(animation)) break;
  }
  return frames;
}

TEST(EffectOverlays, FramesRunForwardOrReversedAtTheirFrameTime) {
  struct Case {
    int32_t effect;
    bool reversed;
    std::vector<int32_t> frames;
  };
  // Effect 5 has eight frames of one update each; effect 0 has four frames held two updates each,
  // so every frame appears twice; reversed runs from the last frame down to 0.
  const Case cases[] = {
      {5, true, {7, 6, 5, 4, 3, 2, 1, 0}},
      {5, false, {0, 1, 2, 3, 4, 5, 6, 7}},
      {0, false, {0, 0, 1, 1, 2, 2, 3, 3}},  // two updates a frame
      {0, true, {3, 3, 2, 2, 1, 1, 0, 0}},
      {50, true, {14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    const std::optional<ZO_SpellAnimation> animation = StartSpellAnimation(c.effect, c.reversed);
    ASSERT_TRUE(animation);
    EXPECT_EQ(FramesShown(*animation), c.frames) << c.effect << (c.reversed ? " reversed" : "");
  }
  // Numbers outside the table give no animation: 58 is past its end and -1 is below it.
  EXPECT_FALSE(StartSpellAnimation(58, false)) << "past the table";
  EXPECT_FALSE(StartSpellAnimation(-1, false));
}

TEST(EffectOverlays, AnEffectWithoutFramesRunsForNoTime) {
  for (bool reversed : {false, true}) {
    ZO_Object object(OT_OBJECT);
    // Effect 14 has no frames: it plays no sound and gets a lifetime of 0.
    EXPECT_EQ(object.ShowSpellEffect(14, reversed), std::nullopt) << "no sound";
    ASSERT_TRUE(object.SpellEffect);
    EXPECT_EQ(object.SpellEffect->Lifetime, 0);
    EXPECT_EQ(object.SpellEffect->Frame(), std::nullopt) << "no frame, and no division";
    // One ageing removes an effect whose lifetime is 0.
    object.AgeOverlays(0);
    EXPECT_FALSE(object.SpellEffect);
  }
}

TEST(EffectOverlays, ANewEffectOrEmoteReplacesTheRunningOneAndAgeingRemovesThem) {
  ZO_Object object(OT_OBJECT);
  // The returned number is the effect's sound, which the caller plays; effect 5 gives 32.
  EXPECT_EQ(object.ShowSpellEffect(5, false), 32) << "the effect's sound, for the caller";
  // Ages the running effect once, so the check below can see that the replacement starts again at
  // age 0.
  object.AgeOverlays(0);
  EXPECT_EQ(object.ShowSpellEffect(3, true), 37);
  EXPECT_EQ(object.SpellEffect->Effect, 3);
  EXPECT_EQ(object.SpellEffect->Age, 0) << "replaced, not continued";
  // An unknown effect returns no sound and leaves the running effect in place.
  EXPECT_EQ(object.ShowSpellEffect(99, false), std::nullopt);
  EXPECT_EQ(object.SpellEffect->Effect, 3) << "a number past the table changes nothing";

  // Emotes 4 and 9 are accepted, but 15 is refused and the emote shown stays 9.
  EXPECT_TRUE(object.ShowEmote(4));
  object.AgeOverlays(0);
  EXPECT_TRUE(object.ShowEmote(9));
  EXPECT_EQ(object.Emote->Index, 9);
  EXPECT_EQ(object.Emote->Age, 0);
  EXPECT_FALSE(object.ShowEmote(15));
  EXPECT_EQ(object.Emote->Index, 9);

  // The emote runs 4 updates; effect 3, one update old, 4 frames of 2 updates.
  for (int update = 1; update <= 8; ++update) {
    // Emote 9 starts at age 0 and lasts 4 updates. Effect 3 lasts 4 frames times 2 updates, which
    // is 8, and was aged once at the line above, so it is gone after the seventh update here.
    object.AgeOverlays(0);
    EXPECT_EQ(object.Emote.has_value(), update < 4) << update;
    EXPECT_EQ(object.SpellEffect.has_value(), update < 7) << update;
  }
}

TEST(EffectOverlays, AnEmoteSetsAPlayersFaceForAWhile) {
  ZO_PC pc(0, false);
  // For a player, emote 2 also sets the face to expression 5 and counts one face.
  ASSERT_TRUE(pc.ShowEmote(2));
  EXPECT_EQ(pc.Look.Expression, 5);
  EXPECT_EQ(pc.FaceCount, 1);
  ASSERT_TRUE(pc.ShowEmote(7));
  EXPECT_EQ(pc.Look.Expression, 1) << "the new emote's face";
  // Emote 11 has no face: the face shown stays.
  ASSERT_TRUE(pc.ShowEmote(11));
  EXPECT_EQ(pc.Emote->Index, 11);
  EXPECT_EQ(pc.Look.Expression, 1);

  // A host that answers every query with false or 0 and ignores every request, so pc.Update only
  // ages the player.
  class Host : public ZO_ActorHost {
    uint32_t FrameCounter() const override { return 0; }
    bool KeyHeld(int32_t) const override { return false; }
    bool InteractionWindowOpen() const override { return false; }
    void SendWalk(uint8_t, bool, int32_t, int32_t) override {}
    void SendAttack() override {}
    void RequestDoor(int32_t, int32_t) override {}
    void PlaySound(int32_t) override {}
  } host;
  // After eight updates both the emote and the face it set have ended, leaving expression -1 and a
  // face count of 0.
  for (int update = 0; update < 8; ++update) pc.Update(host);
  EXPECT_FALSE(pc.Emote);
  EXPECT_EQ(pc.Look.Expression, -1) << "the face ends after eight updates";
  EXPECT_EQ(pc.FaceCount, 0);

  ZO_NPC npc(0);
  // An NPC accepts the same emote even though it has no face to set.
  EXPECT_TRUE(npc.ShowEmote(2)) << "NPCs show emotes without a face";
}

TEST(EffectOverlays, EffectsStandOnTheirOwnerOrAreCentredOnIt) {
  // The owner fields are x, y, width, height and a player flag. A 30 by 20 frame is centred across
  // the owner, for example 300 + (40 - 30) / 2 = 305 for the NPC, and standing puts its bottom at
  // 150 + 50 - 20 = 180.
  const OverlayOwner player{300, 150, 20, 60, true};
  const OverlayOwner npc{300, 150, 40, 50, false};
  struct Case {
    int32_t effect;
    const OverlayOwner& owner;
    int32_t x, y;
    uint8_t translucency;
  };
  // Frames of 30 x 20 pixels, at age 0.
  const Case cases[] = {
      {2, player, 295, 205, 0},   // standing: bottom at the player's y + 75
      {2, npc, 305, 180, 0},      // standing: bottom at the owner's bottom
      {38, npc, 305, 180, 0},     //
      {1, player, 295, 170, 0},   // centred both ways
      {1, npc, 305, 165, 0},      //
      {13, npc, 305, 175, 0},     // centred, 10 pixels down
      {32, npc, 305, 165, 80},    // translucent
      {56, player, 295, 205, 0},  // falls without moving
  };
  for (const Case& c : cases) {
    const OverlayPlace place =
        PlaceSpellEffect(*StartSpellAnimation(c.effect, false), c.owner, 30, 20);
    EXPECT_EQ(place.X, c.x) << c.effect;
    EXPECT_EQ(place.Y, c.y) << c.effect;
    EXPECT_EQ(place.Translucency, c.translucency) << c.effect;
  }
  // A 50 by 50 emote over the NPC: x is 300 + (40 - 50) / 2 = 295, and its top at 110 puts its
  // bottom 10 pixels below the owner's top at 150.
  const OverlayPlace emote = PlaceEmote(npc, 50, 50);
  EXPECT_EQ(emote.X, 295);
  EXPECT_EQ(emote.Y, 110) << "ten pixels over the owner's top";
  EXPECT_EQ(emote.Translucency, 60);
}

TEST(EffectOverlays, FallingEffectsLandOnTheirLastFrame) {
  const OverlayOwner npc{300, 150, 40, 50, false};
  int32_t falling = 0;
  for (int32_t effect = 0; effect < kEffectCount; ++effect) {
    if (!EffectFallsOn(effect)) continue;
    ++falling;
    SCOPED_TRACE(effect);
    ZO_SpellAnimation animation = *StartSpellAnimation(effect, false);
    const int32_t speed = EffectFalls[static_cast<size_t>(effect)];
    // At age 0 a falling effect sits speed times (Lifetime - 1) above its standing place, so it
    // reaches 180 on its last age.
    EXPECT_EQ(PlaceSpellEffect(animation, npc, 30, 20).Y, 180 - speed * (animation.Lifetime - 1));
    // Stops before the last age, so the checks after the loop see the landing frame and the final
    // AgeOverlay that returns false.
    while (animation.Age + 1 < animation.Lifetime) {
      const int32_t before = PlaceSpellEffect(animation, npc, 30, 20).Y;
      ASSERT_TRUE(AgeOverlay(animation));
      EXPECT_EQ(PlaceSpellEffect(animation, npc, 30, 20).Y, before + speed);
    }
    EXPECT_EQ(animation.Frame(), EffectFrameCount[static_cast<size_t>(effect)] - 1);
    EXPECT_EQ(PlaceSpellEffect(animation, npc, 30, 20).Y, 180) << "landed on the owner";
    EXPECT_FALSE(AgeOverlay(animation));
  }
  // Exactly 15 effects of the table fall.
  EXPECT_EQ(falling, 15);
}

// Drawing over real objects, from small archives: an item, a body, effect sheets whose
// frames each have their own colour, and the emote sheet.
constexpr uint32_t kItemColour = 0x20A020, kBodyColour = 0x4080C0, kEmoteColour = 0xC0C0C0;
// Height of every effect sheet built here; each sheet lays its frames side by side in one row of
// this height.
constexpr int32_t kEffectHeight = 10;
// Effect numbers whose sheets the fixture builds: the tests below draw 0 behind its owner, 1 in
// front of it, and 5 as the fade.
constexpr int32_t kBehind = 0, kInFront = 1, kFade = 5;

// A different colour for each effect and frame, so a pixel read shows which frame was drawn.
// Effect 1, frame 3 gives 0x800104, and the + 1 keeps every colour away from the cleared value 0.
uint32_t FrameColour(int32_t effect, int32_t frame) {
  return 0x800000u + static_cast<uint32_t>(effect) * 0x100u + static_cast<uint32_t>(frame) + 1;
}

// Builds a width by height picture of 3-byte RGB pixels in row order, where colour(column, data)
// gives the 0xRRGGBB of each column.
ArchiveEntry Picture(uint16_t group, int32_t id, int32_t width, int32_t height,
                     uint32_t (*colour)(int32_t column, int32_t data), int32_t data) {
  ArchiveEntry e;
  e.Group = group;
  e.Id = static_cast<uint16_t>(id);
  e.Width = static_cast<int16_t>(width);
  e.Height = static_cast<int16_t>(height);
  e.Pixels.resize(static_cast<size_t>(width) * height * 3);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t c = colour(x, data);
      uint8_t* p = e.Pixels.data() + (static_cast<size_t>(y) * width + x) * 3;
      p[0] = static_cast<uint8_t>(c >> 16);
      p[1] = static_cast<uint8_t>(c >> 8);
      p[2] = static_cast<uint8_t>(c);
    }
  }
  return e;
}

class EffectDrawingTest : public testing::Test {
 protected:
  // Builds one archive for the whole suite. It has a 1 by 1 glyph for every font name and code
  // from 32 to 255, the item picture, a body sheet four cells wide and kSkinRows cells tall, the
  // emote sheet and the three effect sheets.
  static void SetUpTestSuite() {
    TArchiveWriter base;
    for (int32_t font = 0; font < kFontCount; ++font) {
      for (int32_t code = 32; code <= 255; ++code) {
        ArchiveEntry glyph = Picture(
            kGlyphGroup, 0, 1, 1, [](int32_t, int32_t) { return 0u; }, 0);
        glyph.Name = kFontNames[font] + std::to_string(code);
        base.Add(glyph, false);
      }
    }
    auto solid = [](int32_t, int32_t colour) { return static_cast<uint32_t>(colour); };
    base.Add(Picture(kItemGroup, 2, 20, 20, solid, kItemColour), false);
    const BodyCell body = BodyFrameCell(0, 0, 0);
    base.Add(
        Picture(kBodyGroup, body.Id, body.Width * 4, body.Height * kSkinRows, solid, kBodyColour),
        false);
    base.Add(Picture(kInterfaceGroup, kEmoteSheet, 200 * kEmotes, 50, solid, kEmoteColour), false);
    for (int32_t effect : {kBehind, kInFront, kFade}) {
      const int32_t w = kEffectFrameWidth[static_cast<size_t>(effect)];
      const int32_t count = EffectFrameCount[static_cast<size_t>(effect)];
      base.Add(Picture(
                   kEffectGroup, EffectNumber(effect), w * count, kEffectHeight,
                   [](int32_t x, int32_t e) {
                     // Each column's frame is its x divided by the effect's frame width, so each
                     // frame of the sheet gets its own colour.
                     return FrameColour(e, x / kEffectFrameWidth[static_cast<size_t>(e)]);
                   },
                   effect),
               effect == kFade);
    }
    archives_ = new TGraphicsArchives;
    // The built archive is opened with an empty second archive, and setting up the suite fails
    // unless the result is kArchiveOk.
    ASSERT_EQ(archives_->IndexOpened(TArchiveFile::FromBytes(base.Bytes()),
                                     TArchiveFile::FromBytes(TArchiveWriter().Bytes())),
              kArchiveOk);
    tables_ = new TPictureTables(*archives_);
    tables_->BuildStartupTables();  // only the body of these: the rest stays empty
    const ZO_ItemGraphics item{2, 3};
    tables_->BuildWorldTables({&item, 1});
  }
  static void TearDownTestSuite() {
    // The tables are deleted before the archives they were built from.
    delete tables_;
    delete archives_;
  }

  void SetUp() override {
    // Each test draws into its own 640 by 480 port through the tables shared by the suite.
    painter.Port = &port;
    painter.Pictures = tables_;
  }
  uint32_t At(int32_t x, int32_t y) const { return port.Surface->GetPixel(x, y); }
  void Redraw(ZO_Object& object) {
    // The surface is cleared before every draw, so a pixel nothing painted reads 0.
    port.Surface->Clear();
    object.Draw(painter);
  }

  static TGraphicsArchives* archives_;
  static TPictureTables* tables_;
  TCanvasPort port{0, 0, 640, 480, nullptr};
  ObjectPainter painter;
};
TGraphicsArchives* EffectDrawingTest::archives_ = nullptr;
TPictureTables* EffectDrawingTest::tables_ = nullptr;

TEST_F(EffectDrawingTest, EffectsGoBehindOrInFrontOfTheirOwnerOnTheFrameOfTheirAge) {
  ZO_Item item(0, 0, 1);
  Redraw(item);
  // The item picture is 20 by 20, so adding 10 to its sprite corner gives its centre.
  const int32_t cx = static_cast<int32_t>(item.Sprite.X) + 10;
  const int32_t cy = static_cast<int32_t>(item.Sprite.Y) + 10;
  ASSERT_EQ(At(cx, cy), kItemColour);

  (void)item.ShowSpellEffect(kBehind, false);
  Redraw(item);
  EXPECT_EQ(At(cx, cy), kItemColour) << "behind the item";
  // The effect is wider than the item, so 30 pixels left of the centre only the effect shows.
  EXPECT_EQ(At(cx - 30, cy), FrameColour(kBehind, 0)) << "around it";

  (void)item.ShowSpellEffect(kInFront, true);
  Redraw(item);
  // The reversed effect starts on its last frame, 3.
  EXPECT_EQ(At(cx, cy), FrameColour(kInFront, 3)) << "over the item, reversed from the last";
  item.AgeOverlays(0);
  item.AgeOverlays(0);
  Redraw(item);
  EXPECT_EQ(At(cx, cy), FrameColour(kInFront, 2)) << "two updates a frame";
  // A 10-row effect centred on the item covers rows cy - 5 to cy + 4, so the row just above it
  // still shows the item.
  EXPECT_EQ(At(cx, cy - kEffectHeight / 2 - 1), kItemColour) << "centred on the item";
  EXPECT_EQ(At(cx, cy - kEffectHeight / 2), FrameColour(kInFront, 2));
}

TEST_F(EffectDrawingTest, APlayerAppearingThroughTheFadeIsHiddenButItsEffectIsShown) {
  ZO_PC pc(0, false);
  Redraw(pc);
  ASSERT_GT(pc.Sprite.Width, 0);
  const int32_t cx = static_cast<int32_t>(pc.Sprite.X) + pc.Sprite.Width / 2;
  const int32_t top = static_cast<int32_t>(pc.Sprite.Y);
  const int32_t middle = top + pc.Sprite.Height / 2;
  // A row of the body clear of the effect, which is centred on the player's rectangle.
  int32_t body = middle - kEffectHeight;
  while (body > 0 && At(cx, body - 1) == kBodyColour) --body;
  ASSERT_EQ(At(cx, body), kBodyColour);

  pc.Sprite.X = pc.Sprite.Y = 0;  // no earlier draw to fall back on
  (void)pc.ShowSpellEffect(kFade, true);
  Redraw(pc);
  // The reversed fade starts on frame 7 and hides the player at first, so the body row reads 0
  // while the effect shows at the middle.
  EXPECT_EQ(At(cx, body), 0u) << "not drawn for its first four updates";
  EXPECT_EQ(At(cx, middle), FrameColour(kFade, 7)) << "the effect on the player's place";
  // After four updates the fade is on frame 3 and the body is drawn again.
  for (int update = 0; update < 4; ++update) pc.AgeOverlays(0);
  Redraw(pc);
  EXPECT_EQ(At(cx, body), kBodyColour);
  EXPECT_EQ(At(cx, middle), FrameColour(kFade, 3));
}

TEST_F(EffectDrawingTest, TheEmoteSitsOverItsOwner) {
  ZO_Item item(0, 0, 1);
  ASSERT_TRUE(item.ShowEmote(3));
  Redraw(item);
  const int32_t cx = static_cast<int32_t>(item.Sprite.X) + 10;
  const int32_t top = static_cast<int32_t>(item.Sprite.Y);
  // The emote's top row is 40 pixels above the item's top.
  const uint32_t shown = At(cx, top - 40);
  EXPECT_NE(shown, 0u) << "its top row, 40 pixels over the owner";
  // A drawn pixel that is not the emote's plain colour shows it was drawn translucent.
  EXPECT_NE(shown, kEmoteColour) << "translucent";
  EXPECT_EQ(At(cx, top - 41), 0u);
  EXPECT_NE(At(cx, top + 9), kItemColour) << "overlapping the owner by ten pixels";
  // The emote is 50 rows tall, so it ends at the item's top + 9 and the item shows from row 10.
  EXPECT_EQ(At(cx, top + 10), kItemColour);
}

}  // namespace
