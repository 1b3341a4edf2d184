/*
 * Implements the base control that every interface element builds on. Construction registers the
 * control in the toolkit's list of all controls and on drawing layer 5; destruction undoes both.
 * The parent/child tree is held by each control's Parent pointer and Children list, and SetParent,
 * SetLayer and MoveBy carry their effect down that tree. Focus is a single toolkit-wide slot moved
 * by SetFocus and KillFocus, which fire OnFocus and OnBlur. The kill check can outlive the
 * control, so whoever holds a reference to it can still see Dead.
 */
#include "ui/control.h"

#include <cmath>

#include "library/assertion.h"
#include "library/sprite.h"
#include "library/sprite_bitmap.h"

ZO_Control::ZO_Control() {
  ZO_Toolkit& toolkit = Toolkit();
  KillCheck = new ZO_KillCheck();
  Type = ZO_PLAIN;
  CreationFrame = static_cast<uint32_t>(toolkit.Frame());
  toolkit.AllControls.Append(this);
  // Called from the base constructor, so this always runs ZO_Control::Initialize, never a derived
  // override.
  Initialize();
}

void ZO_Control::Initialize() {
  OnFocus = nullptr;
  OnBlur = nullptr;
  Sprite = new TSprite(Toolkit().Screen);
  Visible = true;
  Enabled = true;
  Tag = Tag2 = Tag3 = Tag4 = Tag5 = 0;
  Children = new LinkedList<ZO_Control>(false);
  Layer = -1;
  // Layer is -1 just before, so SetLayer has nothing to remove and only appends the control to
  // layer 5's list.
  SetLayer(5);
  Parent = nullptr;
}

ZO_Control::~ZO_Control() {
  ZO_Toolkit& toolkit = Toolkit();
  HideBase();
  // Each SetParent(nullptr) removes the first child from this list, so the loop that follows ends
  // once the list is empty; the children survive, detached.
  SetParent(nullptr);
  while (Children->NodeCount > 0) Children->First->Data->SetParent(nullptr);
  toolkit.AllControls.Remove(toolkit.AllControls.NodeAt(toolkit.AllControls.IndexOf(this)),
                             kRemoveKeep);
  SetLayer(-1);
  delete Sprite;
  Sprite = nullptr;
  delete Children;
  Children = nullptr;
  // The check is freed here only when no reference holds it; otherwise it stays allocated so its
  // holders can read Dead.
  KillCheck->Dead = true;
  if (KillCheck->RefCount == 0) delete KillCheck;
  KillCheck = nullptr;
}

bool ZO_Control::HandleMouse(const MouseEvent&) {
  return false;
}

void ZO_Control::HandleKey(const KeyEvent&) {}

void ZO_Control::HandleMessage(ServerMessage&, uint8_t) {}

void ZO_Control::Show() {
  Visible = true;
}

void ZO_Control::Hide() {
  HideBase();
}

void ZO_Control::HideBase() {
  KillFocus();
  Visible = false;
  // Only direct children lose focus here; deeper descendants are not visited.
  for (auto* node = Children->First; node != nullptr && node->Data != nullptr; node = node->Next) {
    node->Data->KillFocus();
  }
  if (Toolkit().ModalControl == this) Toolkit().ModalControl = nullptr;
}

void ZO_Control::Draw() {
  if (Visible && AncestorsVisible()) DrawSprite(*this);
}

bool ZO_Control::IsActive() {
  return Enabled && Visible && AncestorsActive();
}

void ZO_Control::Update() {}

int32_t ZO_Control::SetFocus() {
  ZO_Toolkit& toolkit = Toolkit();
  // The old focus is dropped before the checks, so a refused call on a hidden or disabled control
  // leaves nothing focused.
  if (toolkit.FocusedControl != nullptr) toolkit.FocusedControl->KillFocus();
  if (!Visible) return kFocusNotVisible;
  if (!Enabled) return kFocusNotEnabled;
  toolkit.FocusedControl = this;
  if (OnFocus) OnFocus(this);
  return kFocusDone;
}

int32_t ZO_Control::KillFocus() {
  ZO_Toolkit& toolkit = Toolkit();
  if (toolkit.FocusedControl != this) return kFocusNotFocused;
  toolkit.FocusedControl = nullptr;
  if (OnBlur) OnBlur(this);
  return kFocusDone;
}

bool ZO_Control::HasFocus() const {
  return Toolkit().FocusedControl == this;
}

void ZO_Control::FocusNextSibling(bool same_kind) {
  if (Parent == nullptr || Parent->Children->NodeCount <= 1) return;
  LinkedList<ZO_Control>& siblings = *Parent->Children;
  const int32_t count = siblings.NodeCount;
  const int32_t self = siblings.IndexOf(this);
  ZO_ASSERT(self != -1, "zo_controls");
  // With four siblings and this control at index 2, candidates are tried at 3, 0, 1 and finally 2,
  // which is itself, so focus may stay put.
  for (int32_t step = 1; step <= count; ++step) {
    ZO_Control* candidate = siblings.At((self + step) % count);
    if (!candidate->IsActive()) continue;
    // Only edit-to-memo is allowed; a memo looking for its own kind does not reach edit fields.
    if (same_kind && candidate->Type != Type && !(Type == ZO_EDIT && candidate->Type == ZO_MEMO)) {
      continue;
    }
    candidate->SetFocus();
    return;
  }
}

void ZO_Control::SetParent(ZO_Control* parent) {
  if (parent != nullptr) {
    // The recursive call detaches from any old parent first. A child below the new parent's layer
    // is raised to it, never lowered.
    SetParent(nullptr);
    Parent = parent;
    parent->Children->Append(this);
    if (Layer < parent->Layer) SetLayer(parent->Layer);
    return;
  }
  if (Parent == nullptr) return;
  LinkedList<ZO_Control>& siblings = *Parent->Children;
  siblings.Remove(siblings.NodeAt(siblings.IndexOf(this)), kRemoveKeep);
  Parent = nullptr;
}

void ZO_Control::SetLayer(int32_t layer) {
  ZO_Toolkit& toolkit = Toolkit();
  // Layer -1 means the control is on no layer list.
  if (Layer != -1) {
    ZO_ASSERT(Layer >= 0 && Layer < Control_Layers, "zo_controls");
    LinkedList<ZO_Control>& list = toolkit.LayerLists[Layer];
    list.Remove(list.NodeAt(list.IndexOf(this)), kRemoveKeep);
    Layer = -1;
  }
  if (layer == -1) return;
  ZO_ASSERT(layer >= 0 && layer < Control_Layers, "zo_controls");
  toolkit.LayerLists[layer].Append(this);
  Layer = layer;
  // Children below the new layer are raised along with it; those already above keep their layer.
  for (auto* node = Children->First; node != nullptr && node->Data != nullptr; node = node->Next) {
    if (node->Data->Layer < layer) node->Data->SetLayer(layer);
  }
}

void ZO_Control::MoveBy(double dx, double dy) {
  Sprite->X += dx;
  Sprite->Y += dy;
  for (auto* node = Children->First; node != nullptr && node->Data != nullptr; node = node->Next) {
    node->Data->MoveBy(dx, dy);
  }
}

void ZO_Control::MoveTo(double x, double y) {
  // The offset is truncated: from X 10.6 to 20.0, dx = trunc(9.4) = 9, so the sprite lands at
  // 19.6, and children move by the same 9.
  MoveBy(std::trunc(x - Sprite->X), std::trunc(y - Sprite->Y));
}

bool ZO_Control::AncestorsVisible() const {
  for (const ZO_Control* p = Parent; p != nullptr; p = p->Parent) {
    if (!p->Visible) return false;
  }
  return true;
}

bool ZO_Control::AncestorsActive() const {
  for (const ZO_Control* p = Parent; p != nullptr; p = p->Parent) {
    if (!p->Visible || !p->Enabled) return false;
  }
  return true;
}

bool ZO_Control::IsDescendantOf(const ZO_Control* control) const {
  for (const ZO_Control* p = Parent; p != nullptr; p = p->Parent) {
    if (p == control) return true;
  }
  return false;
}

bool ZO_Control::ChildAt(double x, double y) const {
  for (auto* node = Children->First; node != nullptr && node->Data != nullptr; node = node->Next) {
    // Tests every descendant recursively, not this control itself.
    if (node->Data->Contains(x, y) || node->Data->ChildAt(x, y)) return true;
  }
  return false;
}

double ZO_Control::X() const {
  return Sprite->X;
}

double ZO_Control::Y() const {
  return Sprite->Y;
}

int32_t ZO_Control::Width() const {
  return Sprite->Width;
}

int32_t ZO_Control::Height() const {
  return Sprite->Height;
}

bool ZO_Control::Contains(double x, double y) const {
  return Sprite->Contains(x, y);
}

void ZO_Control::SetLook(const ZO_Picture& picture) {
  // The same picture again is ignored, so the sprite's bitmap is not set anew.
  if (picture.get() == look_.get()) return;
  Sprite->SetBitmap(picture.get(), false);
  look_ = picture;
}

void DrawSprite(ZO_Control& control) {
  control.Sprite->Draw(control.Sprite->X, control.Sprite->Y);
}

void DrawSpriteAt(ZO_Control& control, double x, double y, uint8_t translucency) {
  TSprite& sprite = *control.Sprite;
  // Drawing moves the sprite to where it is drawn.
  const double own_x = sprite.X, own_y = sprite.Y;
  const uint8_t own_translucency = sprite.Translucency;
  sprite.Translucency = translucency;
  sprite.Draw(x, y);
  sprite.Translucency = own_translucency;
  sprite.X = own_x;
  sprite.Y = own_y;
}
