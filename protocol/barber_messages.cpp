/*
 * Encodes and decodes the barber's hair style request and the player's appearance change, and
 * prices a restyle. The request packs style, colour and skin into 5, 4 and 3 bits. The appearance
 * change sends each value plus one, so -1 travels as 0. Writers check each value before writing
 * anything, and readers hand what they read to IfComplete.
 */
#include "protocol/barber_messages.h"

#include "protocol/messages.h"
#include "protocol/object_messages.h"

namespace {

constexpr int32_t kStyleBits = 5, kColourBits = 4, kSkinBits = 3;

// Style and skin prices rise in steps of five and six levels, while the colour price stays flat.
constexpr uint64_t kStyleBase = 100, kStylePerFiveLevels = 50;
constexpr uint64_t kColourPrice = 100;
constexpr uint64_t kSkinBase = 150, kSkinPerSixLevels = 80;

bool InRanges(const HairChoice& c) {
  return c.Style >= 0 && c.Style < kBarberStyles && c.Colour >= 0 && c.Colour < kBarberColours &&
         c.Skin >= 0 && c.Skin < kBarberSkins;
}

}  // namespace

// Each part that differs adds its own price. A full change at level 17 costs 3*50+100 for the
// style, 100 for the colour and 2*80+150 for the skin, 660 in all. The same change at level 0
// costs 350.
uint64_t BarberPrice(uint32_t level, const HairChoice& current, const HairChoice& wanted) {
  uint64_t price = 0;
  if (wanted.Style != current.Style) price += level / 5 * kStylePerFiveLevels + kStyleBase;
  if (wanted.Colour != current.Colour) price += kColourPrice;
  if (wanted.Skin != current.Skin) price += level / 6 * kSkinPerSixLevels + kSkinBase;
  return price;
}

// Values come back as sent, so a 5-bit style can reach 31 even though only 20 styles exist.
std::optional<HairChoice> ReadHairStyleRequest(TBitStream& p) {
  HairChoice choice;
  choice.Style = static_cast<int32_t>(p.ReadBits(kStyleBits));
  choice.Colour = static_cast<int32_t>(p.ReadBits(kColourBits));
  choice.Skin = static_cast<int32_t>(p.ReadBits(kSkinBits));
  return IfComplete(p, choice);
}

std::unique_ptr<TBitStream> HairStyleRequestPayload(const HairChoice& choice) {
  if (!InRanges(choice)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(static_cast<uint32_t>(choice.Style), kStyleBits);
  p->WriteBits(static_cast<uint32_t>(choice.Colour), kColourBits);
  p->WriteBits(static_cast<uint32_t>(choice.Skin), kSkinBits);
  return Padded(std::move(p));
}

std::optional<AppearanceChange> ReadAppearanceChange(TBitStream& p) {
  AppearanceChange change;
  change.Gender = p.ReadBool() ? 1 : 0;
  // Subtracting one turns a wire 0 into -1, the none value of AppearanceChange.
  change.Skin = static_cast<int32_t>(p.ReadBits(kSkinBits)) - 1;
  change.HairStyle = static_cast<int32_t>(p.ReadBits(kStyleBits)) - 1;
  change.HairColour = static_cast<int32_t>(p.ReadBits(kColourBits)) - 1;
  change.Shape = static_cast<int32_t>(p.ReadBits(kNpcTableBits)) - 1;
  return IfComplete(p, change);
}

std::unique_ptr<TBitStream> AppearanceChangePayload(const AppearanceChange& c) {
  // A value below -1, or one whose plus-one form does not fit its width, refuses the whole
  // payload.
  if (c.Gender > 1 || !FitsBits(static_cast<uint32_t>(c.Skin + 1), kSkinBits) || c.Skin < -1 ||
      c.HairStyle < -1 || !FitsBits(static_cast<uint32_t>(c.HairStyle + 1), kStyleBits) ||
      c.HairColour < -1 || !FitsBits(static_cast<uint32_t>(c.HairColour + 1), kColourBits) ||
      c.Shape < -1 || !FitsBits(static_cast<uint32_t>(c.Shape + 1), kNpcTableBits)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBool(c.Gender == 1);
  p->WriteBits(static_cast<uint32_t>(c.Skin + 1), kSkinBits);
  p->WriteBits(static_cast<uint32_t>(c.HairStyle + 1), kStyleBits);
  p->WriteBits(static_cast<uint32_t>(c.HairColour + 1), kColourBits);
  p->WriteBits(static_cast<uint32_t>(c.Shape + 1), kNpcTableBits);
  return Padded(std::move(p));
}
