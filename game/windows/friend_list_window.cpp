/*
 * Shows the character's friend list or ignore list in a modal window. The window is filled from
 * the locally kept name cache and turns add and remove actions into list-change requests to the
 * server. The constructor builds the scroll bar, the two buttons and a fixed set of row labels,
 * and Refill copies the visible slice of Friends into those labels. AskName and HandleMouse each
 * send a change stamped with the kept list's checksum and install a handler through AwaitChange.
 * Only when the matching answer arrives do Added or Removed update both the name cache and
 * Friends. Callbacks reach the window through shared kill-check references, because the player may
 * close it before an answer comes.
 */
#include "game/windows/friend_list_window.h"

#include <algorithm>

#include "game/windows/feature_windows.h"
#include "game/windows/list_rows.h"
#include "library/frame_buffer.h"
#include "library/text_utils.h"
#include "protocol/kinds.h"
#include "protocol/list_messages.h"
#include "protocol/messages.h"
#include "protocol/player_requests.h"
#include "protocol/server_connection.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/overlays.h"
#include "ui/scroll_bar.h"
#include "world/pc.h"
#include "world/world.h"

namespace {

constexpr int32_t kLayer = 10;
constexpr int32_t kScrollX = 252, kScrollY = 42, kScrollLength = 186;
constexpr int32_t kAddX = 49, kCloseX = 145, kButtonsY = 253;
constexpr int32_t kTitleX = 21, kTitleY = 16;
constexpr int32_t kRowsX = 22, kRowsY = 48, kRowHeight = 16, kRowsRight = 245, kRowsBottom = 235;
// Rows for offline names are drawn with this translucency; online and empty rows use 0.
constexpr uint8_t kOfflineTranslucency = 80;
constexpr uint32_t kWhite = 0xFFFFFF;
// Typed names shorter than kMinNameLength are refused when OK is pressed; kMaxTypedName caps what
// the input box accepts at all.
constexpr int32_t kMinNameLength = 4, kMaxTypedName = 13;
// Compared with ListChangeResult.Operation, so that the answer to a removal is never taken as the
// answer to an add on the same list.
constexpr uint8_t kOperationRemove = 0, kOperationAdd = 1;

// Gives an empty name when there is no main character, and the name-cache lookups below then use
// that name.
std::string OwnName(const GameContext& game) {
  return game.State.MainChar != nullptr ? game.State.MainChar->Name : std::string();
}

// Online entries come before offline ones whatever their names; within the same online state,
// Compare decides the order.
bool Before(const ZO_FL_Friend& a, const ZO_FL_Friend& b) {
  if (a.Online != b.Online) return a.Online;
  return Compare(a.Name, b.Name) == kCompareBefore;
}

// A modal handler waiting for the answer to one change of one list.
ZO_ModalHandler* AwaitChange(ZO_FriendListWindow& window, uint8_t operation,
                             std::function<void(const ListChangeResult&)> on_answer,
                             std::function<void()> on_lost) {
  // The list is copied into the lambda rather than read from the window, because the handler can
  // outlive the window.
  const uint8_t list = window.WireList();
  auto* handler = new ZO_ModalHandler(
      [list, operation, on_answer = std::move(on_answer), on_lost = std::move(on_lost)](
          ZO_ModalHandler* h, ServerMessage& message, uint8_t kind) {
        // A lost connection ends the wait: on_lost runs and the handler deletes itself.
        if (kind == kLostConnectionKind) {
          on_lost();
          delete h;
          return;
        }
        // Any other message kind leaves the handler in place and still waiting.
        if (kind != server_kind::kListChangeResult) return;
        const std::optional<ListChangeResult> result = ReadListChangeResult(*message.Payload);
        // Unreadable payloads, and answers for the other list or the other operation, are skipped,
        // so the handler keeps waiting for its own answer.
        if (!result || result->List != list || result->Operation != operation) return;
        // The callback is copied out first because deleting the handler destroys the lambda that
        // holds on_answer.
        const auto answer = on_answer;
        delete h;
        answer(*result);
      });
  handler->SetFocus();
  return handler;
}

}  // namespace

void SortFriends(std::vector<ZO_FL_Friend>& list) {
  // A stable sort keeps entries that compare equal in their kept order.
  std::stable_sort(list.begin(), list.end(), Before);
}

uint32_t KeptListStamp(const GameContext& game, uint8_t wire_list) {
  // Only the ignored wire value maps to the ignore cache; any other value is read as the friend
  // list.
  const uint8_t kind = wire_list == list_kind::kIgnored ? kIgnoreList : kFriendList;
  const ZO_CacheFIL* kept = game.State.NameCache.Find(OwnName(game), kind);
  // Without a kept list the stamp is 0.
  return kept != nullptr ? kept->Checksum : 0;
}

// saved_modal_ and saved_focus_ record the controls that were modal and focused before this window
// takes over. They are kill-check references, so the destructor skips any that were deleted in the
// meantime.
ZO_FriendListWindow::ZO_FriendListWindow(GameContext& game, std::string title, bool friends,
                                         std::vector<ZO_FL_Friend> list)
    : ZO_Window(ArchivePicture(2, 53), 0, 0),
      Game(game),
      IsFriends(friends),
      Title(std::move(title)),
      Friends(std::move(list)),
      saved_modal_(Toolkit().ModalControl),
      saved_focus_(Toolkit().FocusedControl) {
  // The incoming list is in kept-cache order, as OpenFriendList builds it, so it is sorted once
  // here; later inserts keep that order.
  SortFriends(Friends);
  SetLayer(kLayer);
  Draggable = true;
  Bounded = true;
  Center();
  // Every child gets this window as parent and the same layer; the destructor still deletes each
  // one itself.
  auto child = [this](ZO_Control* control) {
    control->SetParent(this);
    control->SetLayer(kLayer);
  };
  // The scroll bar starts with a maximum of 0; Refill sets the real maximum and runs again on
  // every scroll change.
  Scroll = new ZO_ScrollBar(X() + kScrollX, Y() + kScrollY, kScrollLength, true, 0, 0, false,
                            [this](ZO_ScrollBar*) { Refill(); });
  child(Scroll);
  AddButton = MakeSheetButton(1, 16, {0, 174, 91, 203}, {91, 174, 182, 203}, X() + kAddX,
                              Y() + kButtonsY, [this](ZO_Button*) { AskName(); });
  child(AddButton);
  // Closing deletes the window; the destructor gives back the modal and focus state.
  CloseButton = MakeStripButton(kStripCancelRow, X() + kCloseX, Y() + kButtonsY,
                                [this](ZO_Button*) { delete this; });
  child(CloseButton);
  // The title label exists only for a non-empty title, which is why Refill checks it for null.
  if (!Title.empty()) {
    TitleLabel = new ZO_TextLabel(X() + kTitleX, Y() + kTitleY, 0, "", kWhite, 0);
    child(TitleLabel);
  }
  for (int32_t i = 0; i < kRows; ++i) {
    auto* row = new ZO_TextLabel(X() + kRowsX, Y() + kRowsY + kRowHeight * i, 0, "", kWhite, 0);
    child(row);
    Rows[static_cast<size_t>(i)] = row;
  }
  // The window becomes modal only after all its children exist, and Refill then fills the rows for
  // the first time.
  Toolkit().ModalControl = this;
  SetFocus();
  Refill();
}

ZO_FriendListWindow::~ZO_FriendListWindow() {
  // The children are deleted first; after that the saved modal control and focus are restored.
  delete Scroll;
  delete AddButton;
  delete CloseButton;
  delete TitleLabel;
  for (ZO_TextLabel* row : Rows) delete row;
  ZO_Toolkit& toolkit = Toolkit();
  // The modal control is given back only if this window still holds it, so a modal dialog opened
  // later is not overwritten.
  if (toolkit.ModalControl == this) toolkit.ModalControl = saved_modal_.Get();
  if (ZO_Control* focus = saved_focus_.Get()) focus->SetFocus();
  RequestRedraw();
}

uint8_t ZO_FriendListWindow::WireList() const {
  return IsFriends ? list_kind::kFriends : list_kind::kIgnored;
}

uint8_t ZO_FriendListWindow::CacheKind() const {
  return IsFriends ? kFriendList : kIgnoreList;
}

void ZO_FriendListWindow::Refill() {
  // For example, 15 names with 12 rows give a maximum of 3, and value 3 shows entries 3 to 14. If
  // the list shrinks to 13 names, the maximum drops to 1 and the value is pulled back to 1.
  Scroll->Maximum = std::max(static_cast<int32_t>(Friends.size()) - kRows, 0);
  if (Scroll->Value > Scroll->Maximum) Scroll->SetValue(Scroll->Maximum);
  const size_t first = static_cast<size_t>(std::max(Scroll->Value, 0));
  for (size_t i = 0; i < Rows.size(); ++i) {
    ZO_TextLabel* row = Rows[i];
    if (first + i < Friends.size()) {
      const ZO_FL_Friend& entry = Friends[first + i];
      row->Text = entry.Name;
      row->Translucency = entry.Online ? 0 : kOfflineTranslucency;
    } else {
      row->Text.clear();
      row->Translucency = 0;
    }
  }
  if (TitleLabel != nullptr) {
    // The title carries the entry count, e.g. "Name's Friend List [5]".
    TitleLabel->Text = Title + " [" + std::to_string(Friends.size()) + "]";
  }
  RequestRedraw();
}

void ZO_FriendListWindow::AskName() {
  // The input box can outlive the window, so the OK callback reaches the window only through this
  // shared reference.
  const auto shown = std::make_shared<ZO_KillCheckRef>(this);
  new ZO_InputBox(
      IsFriends ? "Who do you want to add" : "Who do you want to ignore?",
      IsFriends ? " to your friend list?" : "",
      [shown](ZO_Button* ok) {
        // The OK button's grandparent is taken as the input box; dynamic_cast gives null for
        // anything else, and the press is then ignored.
        auto* box =
            dynamic_cast<ZO_InputBox*>(ok->Parent != nullptr ? ok->Parent->Parent : nullptr);
        auto* window = static_cast<ZO_FriendListWindow*>(shown->Get());
        if (box == nullptr || window == nullptr) return;
        const std::string name = box->Field->Text;
        // A name that is too short leaves the box open so the player can correct it.
        if (name.size() < kMinNameLength) {
          ShowNotice("A character name must be\nat least 4 characters long.", "Name too short");
          return;
        }
        ListChange change;
        change.List = window->WireList();
        change.Stamp = KeptListStamp(window->Game, change.List);
        change.Add = true;
        change.Name = name;
        auto payload = ListChangePayload(change);
        // A null payload is reported as an unknown player, and nothing is sent.
        if (!payload) {
          ShowNotice("This player doesn't exist.", "Not added");
          return;
        }
        window->Game.Connection.SendMessage(client_kind::kChangeList, std::move(payload));
        // The answer may come after the box has been closed, so the box is also held through a
        // kill-check reference.
        const auto box_ref = std::make_shared<ZO_KillCheckRef>(box);
        AwaitChange(
            *window, kOperationAdd,
            [shown, box_ref, name](const ListChangeResult& result) {
              auto* w = static_cast<ZO_FriendListWindow*>(shown->Get());
              ZO_Control* open_box = box_ref->Get();
              // On a refusal the box becomes modal again so the player can type another name.
              if (result.Result != 0) {
                if (open_box != nullptr) Toolkit().ModalControl = open_box;
                static constexpr const char* kTexts[] = {"This player doesn't exist.",
                                                         "You already added this player.",
                                                         "You can't add this player."};
                // Results 1 to 3 index kTexts from 1, so result 2 shows "You already added this
                // player."; higher codes show no notice.
                if (result.Result <= std::size(kTexts)) {
                  ShowNotice(kTexts[result.Result - 1], "Not added");
                }
                return;
              }
              // On success the box closes, and the window, if still open, records the name exactly
              // as the player typed it.
              delete open_box;
              if (w != nullptr) w->Added(name, result.Online);
            },
            [box_ref] { delete box_ref->Get(); });
      },
      this, kAllowLower | kAllowUpper, kMaxTypedName);
}

void ZO_FriendListWindow::Added(const std::string& typed, bool online) {
  const std::string name = Capitalize(typed);
  const ZO_CacheFIL* kept = Game.State.NameCache.Find(OwnName(Game), CacheKind());
  // Number is the size of the kept list before AddName runs; 0 when nothing is kept.
  const int32_t number = kept != nullptr ? static_cast<int32_t>(kept->CharNameList.size()) : 0;
  Game.State.NameCache.AddName(OwnName(Game), CacheKind(), name, Game.State.NameCachePath);
  ZO_FL_Friend entry{name, online, number};
  // The entry goes before the first one it sorts ahead of, which keeps Friends sorted without
  // sorting again.
  const auto at = std::find_if(Friends.begin(), Friends.end(),
                               [&](const ZO_FL_Friend& other) { return Before(entry, other); });
  Friends.insert(at, entry);
  Refill();
}

// The kept name is removed by its kept position, and the display row by its own index; the two
// differ once sorting has moved entries.
void ZO_FriendListWindow::Removed(int32_t number, size_t row) {
  Game.State.NameCache.RemoveName(OwnName(Game), CacheKind(), static_cast<size_t>(number),
                                  Game.State.NameCachePath);
  if (row < Friends.size()) Friends.erase(Friends.begin() + static_cast<ptrdiff_t>(row));
  // Kept positions above the removed one move down by one so they still match the cache. For
  // example, removing number 2 turns numbers 3 and 4 into 2 and 3.
  for (ZO_FL_Friend& entry : Friends) {
    if (entry.Number > number) --entry.Number;
  }
  Refill();
}

bool ZO_FriendListWindow::HandleMouse(const MouseEvent& event) {
  ZO_Window::HandleMouse(event);
  // The row index returned already includes the scroll offset, because Scroll->Value is passed in.
  const std::optional<int32_t> pressed = RightPressedRow(
      *this, event, {kRowsX, kRowsY, kRowsRight, kRowsBottom}, kRowHeight, Scroll->Value);
  if (!pressed || static_cast<size_t>(*pressed) >= Friends.size()) return false;
  const size_t row = static_cast<size_t>(*pressed);
  // The row and its kept number are captured now; the answer later applies to these values.
  const int32_t number = Friends[row].Number;
  ListChange change;
  change.List = WireList();
  change.Stamp = KeptListStamp(Game, change.List);
  change.Add = false;
  change.Number = static_cast<uint16_t>(number);
  if (auto payload = ListChangePayload(change)) {
    Game.Connection.SendMessage(client_kind::kChangeList, std::move(payload));
  }
  const auto shown = std::make_shared<ZO_KillCheckRef>(this);
  AwaitChange(
      *this, kOperationRemove,
      [shown, number, row](const ListChangeResult& result) {
        auto* w = static_cast<ZO_FriendListWindow*>(shown->Get());
        if (w == nullptr) return;
        // On a refusal the window is made modal again before the notice is shown.
        if (result.Result != 0) {
          Toolkit().ModalControl = w;
          ShowNotice("Couldn't delete the specified player.", "Not deleted");
          return;
        }
        w->Removed(number, row);
      },
      [] {});
  // The event is never reported as consumed.
  return false;
}

void ZO_FriendListWindow::HandleMessage(ServerMessage&, uint8_t kind) {
  // Losing the connection closes the window like the close button does.
  if (kind == kLostConnectionKind) delete this;
}

// Online states are matched to kept names by index; names past the end of the online vector count
// as offline. Each entry's Number is its position in the kept list.
void OpenFriendList(GameContext& game, uint8_t wire_list, const std::vector<bool>& online) {
  const uint8_t kind = wire_list == list_kind::kIgnored ? kIgnoreList : kFriendList;
  const ZO_CacheFIL* kept = game.State.NameCache.Find(OwnName(game), kind);
  std::vector<ZO_FL_Friend> list;
  if (kept != nullptr) {
    for (size_t i = 0; i < kept->CharNameList.size(); ++i) {
      list.push_back(
          {kept->CharNameList[i], i < online.size() && online[i], static_cast<int32_t>(i)});
    }
  }
  // Nothing opens without a window registry or while a friend list is already open, because at
  // most one of each window is kept.
  if (game.Windows == nullptr || game.Windows->FriendList() != nullptr) return;
  const bool friends = kind == kFriendList;
  game.Windows->SetFriendList(
      new ZO_FriendListWindow(game, OwnName(game) + (friends ? "'s Friend List" : "'s Ignore List"),
                              friends, std::move(list)));
}
