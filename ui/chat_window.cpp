/*
 * The chat panel. It holds a set of line lists, one per conversation or channel. It has three
 * narrow and two wide private-chat tabs, four channel tabs, a scroll bar and a scroll-lock button.
 * Lists 0..2 hold private chats and are shared by both private-tab layouts. Switching layouts
 * moves captions, and when needed the lines, between tabs and lists, and LinkPrivateLists then
 * rebinds the tab and list pointers. AddLine wraps and styles text and hands each piece to
 * AppendLine, which caps the list and moves the scroll bar of the shown list. A hidden list marks
 * its tab as unread instead.
 */
#include "ui/chat_window.h"

#include <algorithm>
#include <cctype>

#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "ui/button.h"
#include "ui/chat_log.h"
#include "ui/labels.h"
#include "ui/scroll_bar.h"

namespace {

// Every tab sits on this row.
constexpr int32_t kTabY = 433;
constexpr uint8_t kUnreadTranslucency = 100;
// A private tab click whose ClickX falls within this many pixels from its left counts as a click
// on the close mark.
constexpr int32_t kCloseMarkWidth = 13;
// The icon strip is cut into this many 13 x 13 icons, stacked downwards.
constexpr int32_t kIconCount = 27;
// From the text's left edge to the scroll bar, less a small gap.
constexpr int32_t kWrapWidth = ZO_ChatWindow::kScrollBarLeft - ZO_ChatWindow::kTextLeft - 4;

// Raises the first byte and lowers the rest, so "aNN" becomes "Ann". Only single-byte case mapping
// is done.
std::string Capitalised(std::string_view name) {
  std::string out(name);
  for (size_t i = 0; i < out.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    out[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
  }
  return out;
}

// Names match ignoring case, and only when their lengths are equal.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// Maps a line kind to its icon index and text colour. An icon of -1, also used for every unlisted
// kind, means no icon, since AddLine attaches only indexes inside Icons.
ZO_ChatLineStyle ChatLineStyle(int32_t kind) {
  switch (kind) {
    case 0:
      return {0, 0};
    case 2:
      return {4, 0};
    case 3:
      return {19, 0x003C50};
    case 4:
      return {7, 0};
    case 6:
      return {0, 0xFFFFFF};
    case 9:
      return {5, 0};
    case 10:
      return {16, 0};
    case 11:
      return {17, 0};
    case 12:
      return {1, 0};
    case 13:
      return {1, 0x003C50};
    case 14:
      return {2, 0x000080};
    case 15:
      return {11, 0x003C50};
    case 16:
      return {6, 0xFFFFFF};
    case 18:
      return {3, 0};
    default:
      return {-1, 0};
  }
}

// Always returns at least one line: the last remainder is pushed even when it is empty.
std::vector<std::string> WrapChatText(std::string_view text, int32_t width) {
  ZO_Toolkit& toolkit = Toolkit();
  std::vector<std::string> lines;
  std::string rest(text);
  // Widths are summed glyph by glyph. The whole remainder is measured only to decide whether
  // another cut is needed.
  while (toolkit.TextWidth(0, rest) > width) {
    // The longest front that fits, then back to its last blank when there is one.
    size_t fit = 0;
    // The inner loop sums single-glyph widths, stopping before the first glyph that would pass
    // width.
    int32_t used = 0;
    while (fit < rest.size()) {
      const int32_t w = toolkit.TextWidth(0, std::string_view(rest).substr(fit, 1));
      if (used + w > width) break;
      used += w;
      ++fit;
    }
    // If the glyph sum fits although the whole text measured wider, the rest is kept as one line
    // rather than cut.
    if (fit >= rest.size()) break;
    // Forcing at least one glyph makes each pass shorten rest, so the loop always ends.
    if (fit == 0) fit = 1;  // a glyph wider than the line still goes somewhere
    size_t cut = fit;
    const size_t blank = rest.rfind(' ', fit);
    // Cuts at the last blank before the break when the break falls inside a word. For "hello
    // world" with 8 glyphs fitting, rest[8] is 'r', the blank is at 5, and the line is "hello". A
    // blank at position 0 is not used, which would give an empty line.
    if (blank != std::string::npos && blank > 0 && rest[fit] != ' ') cut = blank;
    // When the break falls on a blank, the whole fitting front becomes the line.
    if (rest[fit] == ' ') cut = fit;
    lines.push_back(rest.substr(0, cut));
    // Skips the blanks after the cut, so the next line does not start with one.
    size_t next = cut;
    while (next < rest.size() && rest[next] == ' ') ++next;
    rest.erase(0, next);
  }
  lines.push_back(rest);
  return lines;
}

// --- lists -----------------------------------------------------------------------------------

ZO_ChatList::ZO_ChatList(ZO_ChatWindow* panel) : Panel(panel) {
  // A list is drawn at its panel's corner.
  Sprite->X = panel->X();
  Sprite->Y = panel->Y();
}

void ZO_ChatList::Show() {
  if (Tab != nullptr) {
    // Showing a list makes its tab caption white and opaque, which also clears an unread mark.
    Tab->Caption->Colour = 0xFFFFFF;
    Tab->Caption->Translucency = 0;
  }
  ZO_Control::Show();
  RequestRedraw();
}

void ZO_ChatList::Hide() {
  // Only a list that was shown resets its tab caption. A hidden list with an unread mark keeps it.
  if (Visible && Tab != nullptr) {
    Tab->Caption->Colour = 0;
    Tab->Caption->Translucency = 0;
  }
  ZO_Control::Hide();
  RequestRedraw();
}

// All lists share the panel's one scroll bar, whose value is the index of the first line drawn.
void ZO_ChatList::Draw() {
  if (!Visible || !AncestorsVisible()) return;
  ZO_Toolkit& toolkit = Toolkit();
  const int32_t count = ChatLines.NodeCount;
  int32_t first = 0;
  if (count > ZO_ChatWindow::kShownLines) {
    first = std::clamp(Panel->Scroll->Value, 0, count - ZO_ChatWindow::kShownLines);
  }
  const int32_t x = static_cast<int32_t>(Panel->X()) + ZO_ChatWindow::kTextLeft;
  const int32_t y = static_cast<int32_t>(Panel->Y()) + 2;
  const int32_t shown = std::min(count - first, ZO_ChatWindow::kShownLines);
  for (int32_t i = 0; i < shown; ++i) {
    ZO_ChatLine* line = ChatLines.At(first + i);
    const int32_t line_y = y + ZO_ChatWindow::kLineSpacing * i;
    toolkit.DrawText(x, line_y, 0, line->Message, line->Colour, 0);
    if (line->Icon != nullptr) {
      TSprite icon(toolkit.Screen);
      icon.SetBitmap(line->Icon.get(), false);
      // The icon is drawn in the 16-pixel margin to the left of the text.
      icon.Draw(x - 16, line_y);
    }
  }
}

// --- tabs ------------------------------------------------------------------------------------

ZO_ChatTab::ZO_ChatTab(int32_t kind, std::string caption, double x, double y, ZO_ChatList* list,
                       ZO_ChatWindow* panel)
    : TabKind(kind), List(list), Panel(panel) {
  Sprite->X = x;
  Sprite->Y = y;
  // The face picture depends on the kind: wide private, channel, or else narrow private.
  ZO_Picture face = kind == kWidePrivateTab ? CropArchive(2, 36, 0, 16, 132, 31)
                    : kind == kChannelTab   ? CropArchive(2, 36, 264, 16, 307, 31)
                                            : CropArchive(2, 36, 0, 32, 86, 47);
  // The face has the same picture for both looks, so it never changes on hover. It only routes
  // clicks.
  Face = new ZO_Button(face, face, x, y, [this](ZO_Button* button) {
    // A click on the close mark of a private tab closes the chat. If that chat was being shown,
    // every list is hidden first, so no list is shown afterwards.
    if (IsPrivate() && button->ClickX < kCloseMarkWidth) {
      if (List->Visible) Panel->HideAllLists();
      Panel->ClosePrivateChat(List);
    } else {
      Panel->SelectTab(this);
    }
  });
  Face->SetParent(this);
  if (IsPrivate()) {
    // The close mark has no action of its own. Clicks are handled by the face beneath it through
    // ClickX.
    CloseMark = new ZO_Button(CropArchive(2, 36, 183, 32, 194, 43),
                              CropArchive(2, 36, 172, 32, 183, 43), x + 3, y + 3, nullptr);
    CloseMark->SetParent(this);
  }
  Caption = new ZO_TextLabel(x + 17, y + 1, 0, std::move(caption), 0, 0);
  // Narrow tabs limit their caption to 67 pixels wide.
  if (kind == kNarrowPrivateTab) Caption->MaxWidth = 67;
  Caption->SetParent(this);
  // Sets the list's back pointer, so showing, hiding and unread marks reach this tab's caption.
  if (List != nullptr) List->Tab = this;
}

// Deletes the three children this tab created. CloseMark is null on channel tabs.
ZO_ChatTab::~ZO_ChatTab() {
  delete Caption;
  delete CloseMark;
  delete Face;
}

// --- the panel -------------------------------------------------------------------------------

ZO_ChatWindow::ZO_ChatWindow(double x, double y) {
  Sprite->X = x;
  Sprite->Y = y;
  // Icon i is the 13-pixel square at y 13 * i of the strip.
  ZO_Picture strip = ArchivePicture(2, 33);
  for (int32_t i = 0; i < kIconCount; ++i) {
    Icons.push_back(CropPicture(strip, 0, 13 * i, 13, 13 * i + 13));
  }
  for (ZO_ChatList*& list : Lists) {
    list = new ZO_ChatList(this);
    list->SetParent(this);
  }
  for (int32_t k = 0; k < 3; ++k) {
    // Narrow tabs start without lists. LinkPrivateLists binds them when the three-tab layout is
    // used.
    NarrowTabs[k] = new ZO_ChatTab(kNarrowPrivateTab, "", 125 + 88 * k, kTabY, nullptr, this);
  }
  for (int32_t k = 0; k < 2; ++k) {
    // Wide tabs start bound to lists 0 and 1, the two-tab layout's private lists.
    WideTabs[k] = new ZO_ChatTab(kWidePrivateTab, "", 125 + 133 * k, kTabY, Lists[k], this);
  }
  static const char* const kChannels[4] = {"loc", "glb", "gld", "sys"};
  // The channel tabs go, in this order, to the lists from kLocal on, 44 pixels apart.
  for (int32_t k = 0; k < 4; ++k) {
    ChannelTabs[k] =
        new ZO_ChatTab(kChannelTab, kChannels[k], 391 + 44 * k, kTabY, Lists[kLocal + k], this);
  }
  // Private tabs start hidden. None is visible, so the panel starts in the two-tab layout.
  for (ZO_ChatTab* tab : NarrowTabs) tab->Hide();
  for (ZO_ChatTab* tab : WideTabs) tab->Hide();
  for (ZO_ChatTab* tab : NarrowTabs) tab->SetParent(this);
  for (ZO_ChatTab* tab : WideTabs) tab->SetParent(this);
  for (ZO_ChatTab* tab : ChannelTabs) tab->SetParent(this);
  ScrollLockLooks = {CropArchive(2, 36, 441, 16, 459, 32), CropArchive(2, 36, 460, 16, 478, 32)};
  // Both looks are the same picture. ToggleScrollLock swaps that one picture instead of using
  // hover.
  ScrollLock = new ZO_Button(ScrollLockLooks[0], ScrollLockLooks[0], 569, 432,
                             [this](ZO_Button*) { ToggleScrollLock(); });
  ScrollLock->SetParent(this);
  Scroll = new ZO_ScrollBar(x + kScrollBarLeft, y, 84, true, 0, 0, false, nullptr);
  Scroll->SetParent(this);
  // Only the local channel's list starts shown.
  HideAllLists();
  Lists[kLocal]->Show();
}

// Deletes everything the constructor created.
ZO_ChatWindow::~ZO_ChatWindow() {
  delete Scroll;
  delete ScrollLock;
  for (ZO_ChatTab* tab : ChannelTabs) delete tab;
  for (ZO_ChatTab* tab : WideTabs) delete tab;
  for (ZO_ChatTab* tab : NarrowTabs) delete tab;
  for (ZO_ChatList* list : Lists) delete list;
}

void ZO_ChatWindow::ToggleScrollLock() {
  ScrollLock->SetToggled(!ScrollLock->Toggled());
  // Sets both looks to the toggled picture, so moving the mouse does not replace it.
  const ZO_Picture& look = ScrollLockLooks[ScrollLock->Toggled() ? 1 : 0];
  ScrollLock->NormalImage = look;
  ScrollLock->HoverImage = look;
  ScrollLock->SetLook(look);
  RequestRedraw();
}

void ZO_ChatWindow::AppendLine(ZO_ChatList* list, ZO_ChatLine* line) {
  list->ChatLines.Append(line);
  bool dropped = false;
  // The list keeps at most MaxLines lines. The oldest is deleted when a line would go over.
  if (list->ChatLines.NodeCount > list->MaxLines) {
    list->ChatLines.RemoveFirst(kRemoveDelete);
    dropped = true;
  }
  // A hidden list does not touch the scroll bar, which belongs to the shown list. Its tab gets the
  // translucent unread mark instead.
  if (!list->Visible) {
    // The unread mark.
    if (list->Tab != nullptr) {
      list->Tab->Caption->Colour = 0xFFFFFF;
      list->Tab->Caption->Translucency = kUnreadTranslucency;
    }
    return;
  }
  // m is the new scroll maximum, the count of lines beyond one window. c is the old maximum. If
  // neither changed and no line was dropped, the view stays as it is.
  const int32_t m = std::max(list->ChatLines.NodeCount - kShownLines, 0);
  const int32_t c = Scroll->Maximum;
  if (m == c && !dropped) return;
  Scroll->Maximum = m;
  // A locked reader who is not at the bottom keeps their place. With the old maximum 20, value 12
  // and a top line dropped, m is 20 again and the value becomes 11, so the same lines stay in
  // view.
  if (ScrollLock->Toggled() && Scroll->Value != c) {
    // The reader has scrolled up: keep the same lines in view.
    Scroll->SetValue(dropped ? std::max(Scroll->Value - 1, 0) : Scroll->Value);
    return;
  }
  // Otherwise the view follows the newest line.
  Scroll->SetValue(m);
}

// A null list, as from a full OpenPrivateChat, drops the message.
void ZO_ChatWindow::AddLine(ZO_ChatList* list, std::string_view name, std::string_view message,
                            int32_t kind) {
  if (list == nullptr) return;
  const ZO_ChatLineStyle style = ChatLineStyle(kind);
  // The name and two blanks are wrapped with the message, so the first wrapped line starts with
  // the name.
  std::string shown(name);
  if (!name.empty()) shown += "  ";
  shown += message;
  const std::vector<std::string> parts = WrapChatText(shown, kWrapWidth);
  for (size_t i = 0; i < parts.size(); ++i) {
    auto* line = new ZO_ChatLine();
    // Only the first piece carries the name and the icon. Every piece gets the kind's colour.
    if (i == 0) {
      line->Name = std::string(name);
      if (style.Icon >= 0 && style.Icon < static_cast<int32_t>(Icons.size())) {
        line->Icon = Icons[style.Icon];
      }
    }
    line->Message = parts[i];
    line->Colour = style.Colour;
    // Each piece is appended on its own, so MaxLines and the scrolling apply per wrapped line.
    AppendLine(list, line);
  }
  RequestRedraw();
}

// Status lines go to the system list and are written to the log under the system channel, without
// a name.
void ZO_ChatWindow::AddStatusLine(std::string_view message, int32_t kind) {
  AddLine(Lists[kSystem], "", message, kind);
  WriteChatLog(Toolkit().ChatLog(), kLogSystem, "", message);
}

// The layout is not stored: any visible narrow tab means the three-tab layout.
bool ZO_ChatWindow::ThreeTabLayout() const {
  return std::any_of(NarrowTabs.begin(), NarrowTabs.end(),
                     [](ZO_ChatTab* t) { return t->Visible; });
}

// Opening resets the caption to black and opaque, with no unread mark, and shows the tab without
// showing its list.
void ZO_ChatWindow::OpenTab(ZO_ChatTab* tab, std::string caption) {
  tab->Caption->Text = std::move(caption);
  tab->Caption->Colour = 0;
  tab->Caption->Translucency = 0;
  tab->Show();
  RequestRedraw();
}

// Returns the list of an open chat with this name, matched ignoring case, or opens a free tab.
ZO_ChatList* ZO_ChatWindow::OpenPrivateChat(std::string_view name) {
  if (ThreeTabLayout()) {
    for (int32_t k = 0; k < 3; ++k) {
      if (NarrowTabs[k]->Visible && SameName(NarrowTabs[k]->Caption->Text, name)) return Lists[k];
    }
    for (int32_t k = 0; k < 3; ++k) {
      if (!NarrowTabs[k]->Visible) {
        OpenTab(NarrowTabs[k], Capitalised(name));
        return Lists[k];
      }
    }
    // All three narrow tabs hold other names, so there is no list. AddLine then drops the message.
    return nullptr;
  }
  for (int32_t k = 0; k < 2; ++k) {
    if (WideTabs[k]->Visible && SameName(WideTabs[k]->Caption->Text, name)) return Lists[k];
  }
  if (!WideTabs[0]->Visible) {
    OpenTab(WideTabs[0], std::string(name));
    return Lists[0];
  }
  if (!WideTabs[1]->Visible) {
    OpenTab(WideTabs[1], Capitalised(name));
    return Lists[1];
  }
  // A third chat needs the three-tab layout. The two open chats keep lists 0 and 1 and move to
  // narrow tabs 0 and 1, and the new one takes narrow tab 2 and list 2.
  SwitchToThreeTabs();
  OpenTab(NarrowTabs[2], Capitalised(name));
  return Lists[2];
}

// Binds tab and list pointers for the current layout. With three tabs, list k goes to narrow tab k
// and the wide tabs lose their lists. Otherwise, lists 0 and 1 go to wide tabs 0 and 1, and list 2
// has no tab.
void ZO_ChatWindow::LinkPrivateLists() {
  const bool three = ThreeTabLayout();
  for (int32_t k = 0; k < 3; ++k) {
    // Without a tab, list 2 shows no unread mark.
    Lists[k]->Tab = three ? NarrowTabs[k] : k < 2 ? WideTabs[k] : nullptr;
    if (three) NarrowTabs[k]->List = Lists[k];
  }
  // A tab with no list is ignored by SelectTab.
  for (int32_t k = 0; k < 2; ++k) WideTabs[k]->List = three ? nullptr : Lists[k];
}

void ZO_ChatWindow::SwitchToThreeTabs() {
  for (int32_t k = 0; k < 2; ++k) {
    ZO_ChatTab* wide = WideTabs[k];
    // Only open wide tabs are carried over, caption and unread mark included. Their lines stay in
    // the same list index.
    if (!wide->Visible) continue;
    ZO_ChatTab* narrow = NarrowTabs[k];
    narrow->Caption->Text = wide->Caption->Text;
    narrow->Caption->Colour = wide->Caption->Colour;
    narrow->Caption->Translucency = wide->Caption->Translucency;
    narrow->Show();
  }
  // Hiding every wide tab and showing a narrow one switches ThreeTabLayout before the relink.
  for (ZO_ChatTab* wide : WideTabs) wide->Hide();
  LinkPrivateLists();
  RequestRedraw();
}

// Packs the open narrow tabs into the wide slots in order. If narrow tab 0 was closed, narrow tabs
// 1 and 2 become wide tabs 0 and 1.
void ZO_ChatWindow::SwitchToTwoTabs() {
  int32_t i = 0;
  ZO_ChatList* shown = ShownList();
  for (ZO_ChatTab* wide : WideTabs) wide->Hide();
  // Stops after two, as the two-tab layout has two private slots.
  for (int32_t j = 0; j < 3 && i < 2; ++j) {
    ZO_ChatTab* narrow = NarrowTabs[j];
    if (!narrow->Visible) continue;
    ZO_ChatTab* wide = WideTabs[i];
    wide->Caption->Text = narrow->Caption->Text;
    wide->Caption->Colour = narrow->Caption->Colour;
    wide->Caption->Translucency = narrow->Caption->Translucency;
    wide->Show();
    // When a chat moves to a lower slot, its lines move from list j to list i. They are kept
    // (kRemoveKeep), not copied. The old lines of list i are deleted first.
    if (i != j) {
      // List i takes over the conversation of list j.
      Lists[i]->ChatLines.Clear(kRemoveDelete);
      while (Lists[j]->ChatLines.NodeCount > 0) {
        ZO_ChatLine* line = Lists[j]->ChatLines.First->Data;
        Lists[j]->ChatLines.RemoveFirst(kRemoveKeep);
        Lists[i]->ChatLines.Append(line);
      }
      // Follows the shown conversation to its new list, so the reader keeps seeing it.
      if (shown == Lists[j]) shown = Lists[i];
    }
    ++i;
  }
  for (ZO_ChatTab* narrow : NarrowTabs) narrow->Hide();
  LinkPrivateLists();
  // The new list is shown, and the scroll bar is set up for it, only when the shown conversation
  // moved.
  if (shown != nullptr && shown != ShownList()) {
    HideAllLists();
    shown->Show();
    UpdateChatScroll();
  }
  RequestRedraw();
}

// Lists that are not private in the current layout, such as channel lists, are ignored.
void ZO_ChatWindow::ClosePrivateChat(ZO_ChatList* list) {
  const int32_t limit = ThreeTabLayout() ? 3 : 2;
  int32_t index = -1;
  for (int32_t k = 0; k < limit; ++k) {
    if (Lists[k] == list) index = k;
  }
  if (index < 0) return;
  ZO_ChatTab* tab = limit == 3 ? NarrowTabs[index] : WideTabs[index];
  tab->Hide();
  list->Hide();
  // The chat's lines are deleted, so reopening the same name starts empty.
  list->ChatLines.Clear(kRemoveDelete);
  UpdateChatScroll();
  // If other narrow tabs are still open, the panel goes back to two tabs and packs them.
  if (ThreeTabLayout()) SwitchToTwoTabs();
  RequestRedraw();
}

// Closes every private chat, empties all lists and shows the first channel tab.
void ZO_ChatWindow::ClearAll() {
  // Closing a tab can change the layout, so the open tabs are looked for again after each.
  for (int32_t round = 0; round < 3; ++round) {
    // Each round closes the highest-index open private tab found in the current layout.
    int32_t open = -1;
    for (int32_t k = 0; k < 3; ++k) {
      const ZO_ChatTab* tab = ThreeTabLayout() ? NarrowTabs[static_cast<size_t>(k)]
                              : k < 2          ? WideTabs[static_cast<size_t>(k)]
                                               : nullptr;
      if (tab != nullptr && tab->Visible) open = k;
    }
    if (open < 0) break;
    ClosePrivateChat(Lists[static_cast<size_t>(open)]);
  }
  // Clears the channel lists too, and any lines left in hidden private lists.
  for (ZO_ChatList* list : Lists) list->ChatLines.Clear(kRemoveDelete);
  // Selecting the "loc" channel tab shows its list and resets the scroll bar.
  SelectTab(ChannelTabs[0]);
  RequestRedraw();
}

void ZO_ChatWindow::HideAllLists() {
  for (ZO_ChatList* list : Lists) list->Hide();
}

// The first visible list, or null when none is shown, as after closing the shown chat.
ZO_ChatList* ZO_ChatWindow::ShownList() const {
  for (ZO_ChatList* list : Lists) {
    if (list->Visible) return list;
  }
  return nullptr;
}

// Keeps the same relative position when the shown list changes. A value of 10 out of 20 gives a
// ratio of 0.5, which becomes 20 on a list with a maximum of 40.
void ZO_ChatWindow::UpdateChatScroll() {
  // A maximum of 0 gives a ratio of 1, so a list that could not scroll before opens at its bottom.
  const double r =
      Scroll->Maximum == 0 ? 1.0 : static_cast<double>(Scroll->Value) / Scroll->Maximum;
  ZO_ChatList* shown = ShownList();
  Scroll->Maximum = shown == nullptr ? 0 : std::max(shown->ChatLines.NodeCount - kShownLines, 0);
  Scroll->SetValue(static_cast<int32_t>(Scroll->Maximum * r));
  RequestRedraw();
}

void ZO_ChatWindow::SelectTab(ZO_ChatTab* tab) {
  // Tabs without a list, such as wide tabs in the three-tab layout, are ignored.
  if (tab->List == nullptr) return;
  HideAllLists();
  tab->List->Show();
  UpdateChatScroll();
}
