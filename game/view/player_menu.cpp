/*
 * Builds the floating menu beside another player's character from archive pictures: eight
 * translucent entries cut from one sheet and three small reputation buttons, all children of the
 * menu. Every click goes to Choose or AskReputation, which copy what they need out of the menu,
 * delete it, and only then act, so nothing reads the menu after it is gone. Update checks each
 * pass that the target is still in the world under the same name, and closes the menu once the
 * target has been away from the menu's origin for over kMovedCloseMs. Requests reach the server
 * through Send.
 */
#include "game/view/player_menu.h"

#include <algorithm>

#include "game/view/chat_input.h"
#include "library/frame_buffer.h"
#include "library/text_utils.h"
#include "platform/platform.h"
#include "protocol/kinds.h"
#include "protocol/player_requests.h"
#include "protocol/server_connection.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "world/pc.h"
#include "world/world.h"

namespace {

constexpr int32_t kMenuLayer = 7;
constexpr uint8_t kEntryTranslucency = 60;
constexpr int32_t kEntryWidth = 96, kEntryStep = 15, kFirstGap = 8;
constexpr int32_t kSmallSize = 9, kSmallLeft = 15, kSmallStep = 29, kSmallTop = 140;
// An entry's number is also its row on the entry sheet, because Choose receives the k the button
// was built with.
enum : int32_t {
  kInfo = 0,
  kNothing = 1,
  kAskToJoin = 2,
  kInvite = 3,
  kTrade = 4,
  kWhisper = 5,
  kAddFriend = 6,
  kIgnore = 7,
};

// A null payload means nothing is sent and nothing is reported.
void Send(TServerConnection& connection, uint8_t kind, std::unique_ptr<TBitStream> payload) {
  if (payload) connection.SendMessage(kind, std::move(payload));
}

// Only the first entry is taller: k=0 gives 0, k=1 gives 23, k=2 gives 38.
int32_t EntryTop(int32_t k) {
  return kEntryStep * k + (k > 0 ? kFirstGap : 0);
}

}  // namespace

ZO_PlayerMenu::ZO_PlayerMenu(GameContext& game, ChatInput& chat, const ZO_PC& target)
    : Game(game), Chat(chat), Target(&target), TargetName(target.Name) {
  // Update compares the target's position against this same shifted expression, so both places
  // must change together.
  OriginX = static_cast<int32_t>(target.Sprite.X) + kShiftX;
  OriginY = static_cast<int32_t>(target.Sprite.Y);
  Sprite->X = OriginX;
  Sprite->Y = OriginY;
  SetLayer(kMenuLayer);
  ZO_Picture entries = ArchivePicture(2, 42);
  for (int32_t k = 0; k < kEntries; ++k) {
    const int32_t top = EntryTop(k);
    // A middle entry ends where the next one starts (15k+23), so entry k>0 is 15 px tall; entry 0
    // runs 0..23, and the last runs 113..137.
    const int32_t bottom = kEntryStep * k + (k == kEntries - 1 ? 32 : 23);
    // Both looks of an entry come from the same rows of the sheet: the right half (96..192) first,
    // the left half (0..96) second.
    auto* button = new ZO_Button(CropPicture(entries, kEntryWidth, top, 2 * kEntryWidth, bottom),
                                 CropPicture(entries, 0, top, kEntryWidth, bottom), OriginX,
                                 OriginY + top, [this, k](ZO_Button*) { Choose(k); });
    button->Sprite->Translucency = kEntryTranslucency;
    button->SetParent(this);
    Entries[static_cast<size_t>(k)] = button;
  }
  ZO_Picture small = ArchivePicture(2, 88);
  for (int32_t m = 0; m < kSmallButtons; ++m) {
    // The small buttons lie side by side on their sheet, 9 px each; rows 9..18 give the first look
    // and rows 0..9 the second.
    const int32_t left = kSmallSize * m;
    auto* button = new ZO_Button(
        CropPicture(small, left, kSmallSize, left + kSmallSize, 2 * kSmallSize),
        CropPicture(small, left, 0, left + kSmallSize, kSmallSize),
        OriginX + kSmallLeft + kSmallStep * m, OriginY + kSmallTop, [this, m](ZO_Button*) {
          // Deleting the menu deletes this button and the copies it holds.
          GameContext& game = Game;
          const std::string name = TargetName;
          // Button 0 gives rating 2 (raise), button 1 gives 1 (neutral), button 2 gives 0 (lower).
          const int32_t rating = 2 - m;
          delete this;
          AskReputation(game, name, rating);
        });
    button->SetParent(this);
    SmallButtons[static_cast<size_t>(m)] = button;
  }
  RequestRedraw();
}

ZO_PlayerMenu::~ZO_PlayerMenu() {
  for (ZO_Button* button : Entries) delete button;
  for (ZO_Button* button : SmallButtons) delete button;
  RequestRedraw();
}

// Target is only compared against each object's address and never dereferenced here. An object at
// that address also has to be a PC, not dying, and carry the same name.
bool ZO_PlayerMenu::TargetAlive() const {
  const World& world = Game.State;
  return std::any_of(world.AllObjects.begin(), world.AllObjects.end(), [&](const auto& object) {
    return object.get() == Target && object->Type == OT_PC && !object->Dying &&
           static_cast<const ZO_PC*>(object.get())->Name == TargetName;
  });
}

void ZO_PlayerMenu::Update() {
  // This must come before any read of Target->Sprite below.
  if (!TargetAlive()) {
    delete this;
    return;
  }
  const uint64_t now = Game.Clock.NowMs();
  if (static_cast<int32_t>(Target->Sprite.X) + kShiftX != OriginX ||
      static_cast<int32_t>(Target->Sprite.Y) != OriginY) {
    // MovedAt is set at the first displacement and never cleared, so moving back does not cancel
    // the close. For example, displaced at 5000 ms, the menu closes on the first pass after 6000
    // ms.
    if (!MovedAt) MovedAt = now;
  }
  if (MovedAt && now - *MovedAt > kMovedCloseMs) delete this;
}

void ZO_PlayerMenu::Choose(int32_t entry) {
  TServerConnection& connection = Game.Connection;
  const std::string name = TargetName;
  ChatInput& chat = Chat;
  // The connection, name and chat were copied first because the menu's members die here.
  delete this;
  switch (entry) {
    case kInfo:
      Send(connection, client_kind::kCharacterInfo, CharacterInfoRequestPayload(name));
      break;
    case kAskToJoin:
    case kInvite:
      // Invite sends flag 1 and ask-to-join sends flag 0, each with the target's name.
      Send(connection, client_kind::kPartyRequest,
           PartyRequestPayload({static_cast<uint8_t>(entry == kInvite ? 1 : 0), name}));
      break;
    case kTrade:
      Send(connection, client_kind::kTradeRequest, TradeRequestPayload(name));
      break;
    case kWhisper:
      // Whispering only prefills the chat input with "!name "; nothing is sent.
      chat.PutText("!" + name + " ");
      break;
    case kAddFriend:
    case kIgnore: {
      ListChange change;
      // List 1 is the ignore list, 0 the friend list.
      change.List = entry == kIgnore ? 1 : 0;
      change.Name = name;
      Send(connection, client_kind::kChangeList, ListChangePayload(change));
      break;
    }
    case kNothing:
    default:
      break;
  }
}

void AskReputation(GameContext& game, const std::string& name, int32_t rating) {
  std::string title, text;
  switch (rating) {
    case 2:
      title = "Raise Reputation";
      text = "Are you sure that you want to\nincrease " + Possessive(name) + " reputation?";
      break;
    case 1:
      title = "Neutral Reputation";
      text = "Are you sure that you want to give\n" + name + " a neutral reputation rating?";
      break;
    case 0:
      title = "Lower Reputation";
      text = "Are you sure that you want to\ndecrease " + Possessive(name) + " reputation?";
      break;
    default:
      // A rating outside 0..2 opens no prompt.
      return;
  }
  // The prompt outlives this call and the already deleted menu, so it holds the connection's
  // address and its own copies of the name and rating.
  TServerConnection* connection = &game.Connection;
  new ZO_PromptWindow(text, title, [connection, name, rating](ZO_Dialog*, bool yes) {
    if (!yes) return;
    Send(*connection, client_kind::kRateReputation,
         ReputationRatingPayload({name, static_cast<uint8_t>(rating)}));
  });
}
