#pragma once

// The base of every interface element: visibility, enablement, the parent/child tree, the
// drawing layer, focus, the sprite that gives it a place and a look, and the ten operations
// routing and owners call.

#include <cstdint>
#include <functional>
#include <memory>

#include "library/linked_list.h"
#include "platform/input.h"
#include "ui/pictures.h"
#include "ui/toolkit.h"

class TSprite;

enum : uint8_t {
  ZO_PLAIN = 0,
  ZO_BUTTON = 1,
  ZO_EDIT = 2,
  ZO_WINDOW = 3,
  ZO_LABEL = 4,
  ZO_INTERACTIONWINDOW = 5,
  ZO_INPUTBOX = 6,
  ZO_MEMO = 7,
  ZO_TOWNBOARD = 8,
};

// Results of SetFocus and KillFocus.
enum : int32_t { kFocusDone = 0, kFocusNotVisible = 1, kFocusNotEnabled = 2, kFocusNotFocused = 3 };

class ZO_Control {
 public:
  using Callback = std::function<void(ZO_Control*)>;

  ZO_Control();
  ZO_Control(const ZO_Control&) = delete;
  ZO_Control& operator=(const ZO_Control&) = delete;

  // The ten operations.
  virtual bool HandleMouse(const MouseEvent& event);
  virtual void HandleKey(const KeyEvent& event);
  virtual void HandleMessage(ServerMessage& message, uint8_t kind);
  virtual void Show();
  virtual void Hide();
  virtual ~ZO_Control();
  virtual void Initialize();
  virtual void Draw();
  virtual bool IsActive();
  virtual void Update();

  int32_t SetFocus();
  int32_t KillFocus();
  bool HasFocus() const;
  // Tab traversal among the parent's children; with same_kind only to controls of this kind
  // (an edit field also reaches memos).
  void FocusNextSibling(bool same_kind);
  void SetParent(ZO_Control* parent);
  void SetLayer(int32_t layer);
  void MoveBy(double dx, double dy);
  void MoveTo(double x, double y);
  bool AncestorsVisible() const;
  bool AncestorsActive() const;
  bool IsDescendantOf(const ZO_Control* control) const;
  bool ChildAt(double x, double y) const;

  // Position and size of the sprite.
  double X() const;
  double Y() const;
  int32_t Width() const;
  int32_t Height() const;
  bool Contains(double x, double y) const;
  // Shows the picture as the control's look (none clears it); the control keeps it alive.
  void SetLook(const ZO_Picture& picture);
  const ZO_Picture& Look() const { return look_; }

  Callback OnFocus;
  Callback OnBlur;
  bool Visible = true;
  bool Enabled = true;
  ZO_Control* Parent = nullptr;
  LinkedList<ZO_Control>* Children = nullptr;
  uint8_t Type = ZO_PLAIN;
  TSprite* Sprite = nullptr;
  int32_t Layer = -1;
  uint32_t CreationFrame = 0;
  ZO_KillCheck* KillCheck = nullptr;
  // Free words for the owner; pointer-sized, since owners keep pointers in them.
  intptr_t Tag = 0;
  intptr_t Tag2 = 0;
  intptr_t Tag3 = 0;
  intptr_t Tag4 = 0;
  intptr_t Tag5 = 0;

  // The meanings owners give the free words, by name.
  // The slot, row or entry a control stands for (Tag).
  int32_t SlotIndex() const { return static_cast<int32_t>(Tag); }
  void SetSlotIndex(int32_t index) { Tag = index; }
  // Clicks counted toward a confirmation, such as deleting a character (Tag2).
  int32_t ClickCount() const { return static_cast<int32_t>(Tag2); }
  void SetClickCount(int32_t count) { Tag2 = count; }
  // The on/off state of a toggle button (Tag).
  bool Toggled() const { return Tag != 0; }
  void SetToggled(bool on) { Tag = on ? 1 : 0; }
  // A button that keeps its hover look after the mouse leaves, until its owner resets it
  // (Tag4).
  bool KeepsHover() const { return Tag4 != 0; }
  void SetKeepsHover(bool on) { Tag4 = on ? 1 : 0; }
  // The interaction window that shows the locker (Tag5) and the locker's capacity (Tag4).
  static constexpr intptr_t kLockerMark = 106436;
  bool IsLockerWindow() const { return Tag5 == kLockerMark; }
  void MarkAsLocker(int32_t capacity) {
    Tag5 = kLockerMark;
    Tag4 = capacity;
  }
  int32_t LockerCapacity() const { return static_cast<int32_t>(Tag4); }

 protected:
  // The base part of Hide, which the destructor runs whatever a derived class does.
  void HideBase();

 private:
  ZO_Picture look_;
};

// A control's sprite drawn at its own position.
void DrawSprite(ZO_Control& control);
// A control's sprite drawn elsewhere (dragged with the mouse) and see-through; its own position
// and translucency stay.
void DrawSpriteAt(ZO_Control& control, double x, double y, uint8_t translucency);
