#pragma once

// The chat panel: seven lists (three private, local, global, guild, system), one shown at a time
// through its tab, one scroll bar for the shown list and a scroll lock.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "library/linked_list.h"
#include "ui/control.h"

class ZO_Button;
class ZO_ChatTab;
class ZO_ChatWindow;
class ZO_ScrollBar;
class ZO_TextLabel;

struct ZO_ChatLine {
  ZO_Picture Icon;
  std::string Name;
  std::string Message;  // as shown: the name, two blanks and the text, or the text alone
  uint32_t Colour = 0;
};

// Icon number (-1 for none) and colour of a line kind.
struct ZO_ChatLineStyle {
  int32_t Icon = -1;
  uint32_t Colour = 0;
};
ZO_ChatLineStyle ChatLineStyle(int32_t kind);

// The shown text of a line split to the chat area's width: at blanks where it can, inside a
// word too long for a line otherwise.
std::vector<std::string> WrapChatText(std::string_view text, int32_t width);

class ZO_ChatList : public ZO_Control {
 public:
  explicit ZO_ChatList(ZO_ChatWindow* panel);

  void Show() override;
  void Hide() override;
  void Draw() override;

  LinkedList<ZO_ChatLine> ChatLines{true};
  int32_t MaxLines = 500;
  ZO_ChatTab* Tab = nullptr;
  ZO_ChatWindow* Panel = nullptr;
};

enum : int32_t { kWidePrivateTab = 0, kChannelTab = 1, kNarrowPrivateTab = 2 };

class ZO_ChatTab : public ZO_Control {
 public:
  ZO_ChatTab(int32_t kind, std::string caption, double x, double y, ZO_ChatList* list,
             ZO_ChatWindow* panel);
  ~ZO_ChatTab() override;

  bool IsPrivate() const { return TabKind != kChannelTab; }

  int32_t TabKind = kChannelTab;
  ZO_Button* Face = nullptr;
  ZO_Button* CloseMark = nullptr;
  ZO_TextLabel* Caption = nullptr;
  ZO_ChatList* List = nullptr;
  ZO_ChatWindow* Panel = nullptr;
};

class ZO_ChatWindow : public ZO_Control {
 public:
  static constexpr int32_t kShownLines = 7;
  static constexpr int32_t kLineSpacing = 14;
  static constexpr int32_t kTextLeft = 22;
  static constexpr int32_t kScrollBarLeft = 467;
  enum : int32_t { kLocal = 3, kGlobal = 4, kGuild = 5, kSystem = 6 };

  // The panel's lines start at (x + 22, y + 2); the tabs sit on the interface bar.
  ZO_ChatWindow(double x, double y);
  ~ZO_ChatWindow() override;

  // Appends a line (wrapped to the chat area) of the given kind to the list.
  void AddLine(ZO_ChatList* list, std::string_view name, std::string_view message, int32_t kind);
  // A line without speaker on the system list; logged on the system channel.
  void AddStatusLine(std::string_view message, int32_t kind);
  // The private list of the partner, opening a tab for it; none when all tabs are taken.
  ZO_ChatList* OpenPrivateChat(std::string_view name);
  void ClosePrivateChat(ZO_ChatList* list);
  void HideAllLists();
  // Leaving the game: every list emptied, the private tabs closed, the local list shown.
  void ClearAll();
  ZO_ChatList* ShownList() const;
  void UpdateChatScroll();
  // Selects a tab's list as a click on it does.
  void SelectTab(ZO_ChatTab* tab);
  void ToggleScrollLock();
  bool ThreeTabLayout() const;
  ZO_ChatList* Local() const { return Lists[kLocal]; }
  ZO_ChatList* System() const { return Lists[kSystem]; }

  std::array<ZO_ChatList*, 7> Lists{};
  std::array<ZO_ChatTab*, 3> NarrowTabs{};
  std::array<ZO_ChatTab*, 2> WideTabs{};
  std::array<ZO_ChatTab*, 4> ChannelTabs{};
  ZO_Button* ScrollLock = nullptr;
  ZO_ScrollBar* Scroll = nullptr;
  std::vector<ZO_Picture> Icons;
  std::array<ZO_Picture, 2> ScrollLockLooks{};

 private:
  void AppendLine(ZO_ChatList* list, ZO_ChatLine* line);
  void SwitchToThreeTabs();
  void SwitchToTwoTabs();
  void OpenTab(ZO_ChatTab* tab, std::string caption);
  void LinkPrivateLists();
};
