/*
 * Runs the toolkit that owns every control. It keeps a chain of toolkits with one current, routes
 * key and mouse events, messages, updates and drawing over AllControls, and offers screen and text
 * helpers that do nothing without a screen or fonts. Routing holds each control through a
 * kill-check reference: a counted handle on the control's check record that reads null once the
 * control is marked dead. Handlers may therefore delete controls, even themselves, during a pass.
 * Updates and key events walk the live list; mouse events and messages go to a snapshot taken
 * before delivery.
 */
#include "ui/toolkit.h"

#include <vector>

#include "library/archive.h"
#include "library/assertion.h"
#include "library/bit_stream.h"
#include "library/frame_buffer.h"
#include "library/text.h"
#include "platform/platform.h"
#include "ui/control.h"

ZO_Toolkit* ZO_Toolkit::current_ = nullptr;

// --- kill-check references -------------------------------------------------------------------

ZO_KillCheckRef::ZO_KillCheckRef(ZO_Control* control) {
  // A control without a check record gives an empty reference whose Get returns null.
  if (control == nullptr || control->KillCheck == nullptr) return;
  control_ = control;
  check_ = control->KillCheck;
  ++check_->RefCount;
}

ZO_KillCheckRef::ZO_KillCheckRef(ZO_KillCheckRef&& other) noexcept
    : control_(other.control_), check_(other.check_) {
  other.control_ = nullptr;
  other.check_ = nullptr;
}

ZO_KillCheckRef& ZO_KillCheckRef::operator=(ZO_KillCheckRef&& other) noexcept {
  if (this != &other) {
    // The old hold is dropped first so its count is not leaked.
    Release();
    control_ = other.control_;
    check_ = other.check_;
    other.control_ = nullptr;
    other.check_ = nullptr;
  }
  return *this;
}

ZO_Control* ZO_KillCheckRef::Get() const {
  return check_ != nullptr && !check_->Dead ? control_ : nullptr;
}

void ZO_KillCheckRef::Release() {
  if (check_ == nullptr) return;
  ZO_ASSERT(check_->RefCount > 0, "zo_controls");
  --check_->RefCount;
  // The last reference to a dead control's record frees it; a record whose control is still live
  // stays.
  if (check_->Dead && check_->RefCount == 0) delete check_;
  check_ = nullptr;
  control_ = nullptr;
}

// --- the toolkit -----------------------------------------------------------------------------

ZO_Toolkit::ZO_Toolkit() : previous_(current_) {
  // The newest toolkit becomes current and remembers the one before it.
  current_ = this;
}

ZO_Toolkit::~ZO_Toolkit() {
  // Controls reach their toolkit as the current one, also while they are deleted here.
  ZO_Toolkit* const outer = current_;
  current_ = this;
  // Delete the oldest control without a parent: composite controls delete their own children,
  // and detached children become roots for the next round.
  while (AllControls.NodeCount > 0) {
    ZO_Control* root = nullptr;
    for (auto* node = AllControls.First; node != nullptr && node->Data != nullptr;
         node = node->Next) {
      if (node->Data->Parent == nullptr) {
        root = node->Data;
        break;
      }
    }
    // When every control has a parent, the first is deleted anyway, so each round deletes a
    // control.
    if (root == nullptr) root = AllControls.First->Data;
    delete root;
  }
  // Leave the chain of toolkits: the newest is current, each remembers the one before it.
  if (outer == this) {
    current_ = previous_;
  } else {
    current_ = outer;
    for (ZO_Toolkit* t = outer; t != nullptr; t = t->previous_) {
      // A toolkit that is not on top is spliced out: the newer one that pointed to it now points
      // to its predecessor.
      if (t->previous_ == this) t->previous_ = previous_;
    }
  }
}

ZO_Toolkit& ZO_Toolkit::Get() {
  ZO_ASSERT(current_ != nullptr, "zo_controls");
  return *current_;
}

bool ZO_Toolkit::Exists() {
  return current_ != nullptr;
}

uint64_t ZO_Toolkit::NowMs() const {
  return Clock != nullptr ? Clock->NowMs() : 0;
}

int32_t ZO_Toolkit::RandomBelow(int32_t bound) {
  if (bound <= 1) return 0;
  // A bound of 1 or less gives 0 without drawing a number; otherwise the draw is taken modulo the
  // bound.
  return static_cast<int32_t>(Random() % static_cast<uint32_t>(bound));
}

TBitStream* ZO_Toolkit::ChatLog() const {
  // The result is null unless a stream exists and its switch is present and on.
  if (ChatLogStream == nullptr || ChatLogOn == nullptr || !*ChatLogOn) return nullptr;
  return ChatLogStream->get();
}

int32_t ZO_Toolkit::TextWidth(int32_t font, std::string_view text) const {
  // Without graphics or glyphs, text measures 0 and, below, is not drawn.
  if (Graphics == nullptr || Graphics->FontGlyphs == nullptr) return 0;
  return ::TextWidth(*Graphics->FontGlyphs, font, text);
}

int32_t ZO_Toolkit::TextHeight(int32_t font, std::string_view text) const {
  if (Graphics == nullptr || Graphics->FontGlyphs == nullptr) return 0;
  return ::TextHeight(*Graphics->FontGlyphs, font, text);
}

void ZO_Toolkit::DrawText(int32_t x, int32_t y, int32_t font, std::string_view text,
                          uint32_t colour, uint8_t translucency) const {
  if (Screen == nullptr || Graphics == nullptr || Graphics->FontGlyphs == nullptr) return;
  ::DrawText(*Graphics->FontGlyphs, Screen, x, y, font, text, colour, translucency);
}

void ZO_Toolkit::PutPixel(int32_t x, int32_t y, uint32_t colour) const {
  if (Screen == nullptr || Screen->Surface == nullptr) return;
  // Coordinates are relative to the screen's area: pixels outside its width and height are
  // dropped, and the rest are offset by its position on the surface.
  if (x < 0 || y < 0 || x >= Screen->Width || y >= Screen->Height) return;
  Screen->Surface->SetPixel(x + Screen->X, y + Screen->Y, colour);
}

uint32_t ZO_Toolkit::PixelAt(int32_t x, int32_t y) const {
  if (Screen == nullptr || Screen->Surface == nullptr) return 0;
  // Outside the area, or without a surface, the read gives 0.
  if (x < 0 || y < 0 || x >= Screen->Width || y >= Screen->Height) return 0;
  return Screen->Surface->GetPixel(x + Screen->X, y + Screen->Y);
}

// --- routing ---------------------------------------------------------------------------------

namespace {

// Walks AllControls by position, re-reading its length at every step, so controls created by
// a handler are met. A handler that deletes controls before the current one does not make the
// walk skip the next one: the walk continues after the current control wherever it now is.
template <typename Call>
void WalkAllControls(ZO_Toolkit& toolkit, Call call) {
  LinkedList<ZO_Control>& all = toolkit.AllControls;
  int32_t i = 0;
  while (i < all.NodeCount) {
    ZO_Control* control = all.At(i);
    ZO_KillCheckRef hold(control);
    call(*control);
    if (hold.Get() == nullptr) continue;  // deleted itself: the next control moved up to i
    if (i < all.NodeCount && all.At(i) == control) {
      ++i;
    } else {
      i = all.IndexOf(control) + 1;
    }
  }
}

using Snapshot = std::vector<ZO_KillCheckRef>;

}  // namespace

void ZO_Toolkit::RouteKeyEvent(const KeyEvent& event) {
  WalkAllControls(*this, [&](ZO_Control& c) { c.HandleKey(event); });
}

void ZO_Toolkit::RouteMouseEvents(std::span<const MouseEvent> events,
                                  const std::function<void(const MouseEvent&)>& unconsumed) {
  if (events.empty()) return;
  Snapshot snapshot;
  snapshot.reserve(static_cast<size_t>(AllControls.NodeCount));
  for (auto* node = AllControls.First; node != nullptr && node->Data != nullptr;
       node = node->Next) {
    ZO_Control* c = node->Data;
    // Disabled or hidden controls, and those under an inactive ancestor, get none of this batch.
    if (!c->Enabled || !c->Visible || !c->AncestorsActive()) continue;
    // With a modal control set, only it and its descendants take the mouse.
    if (ModalControl != nullptr && c != ModalControl && !c->IsDescendantOf(ModalControl)) continue;
    snapshot.emplace_back(c);
  }
  for (const MouseEvent& event : events) {
    bool consumed = false;
    // Each event goes to the controls in creation order until one returns true, and the rest never
    // see it. Controls created during the batch are not in the snapshot.
    for (const ZO_KillCheckRef& ref : snapshot) {
      ZO_Control* c = ref.Get();
      if (c == nullptr) continue;
      if (c->HandleMouse(event)) {
        consumed = true;
        break;
      }
    }
    // The caller hears of each event that no control took.
    if (!consumed && unconsumed) unconsumed(event);
  }
}

void ZO_Toolkit::RouteMessages(std::span<const ZO_RoutedMessage> batch,
                               const std::function<bool()>& stop) {
  if (batch.empty()) return;
  Snapshot snapshot;
  snapshot.reserve(static_cast<size_t>(AllControls.NodeCount));
  for (auto* node = AllControls.First; node != nullptr && node->Data != nullptr;
       node = node->Next) {
    snapshot.emplace_back(node->Data);
  }
  for (const ZO_RoutedMessage& message : batch) {
    if (message.Message == nullptr) continue;
    // Every control of the snapshot still alive gets every message, in creation order.
    for (const ZO_KillCheckRef& ref : snapshot) {
      // stop is asked before each delivery and ends the whole batch, not just the current message.
      if (stop && stop()) return;
      if (ZO_Control* c = ref.Get()) c->HandleMessage(*message.Message, message.Kind);
    }
  }
}

void ZO_Toolkit::UpdateControls() {
  WalkAllControls(*this, [](ZO_Control& c) { c.Update(); });
}

void ZO_Toolkit::DrawControls() {
  // Layers are drawn in order, so later layers cover earlier ones; within a layer, list order
  // decides.
  for (LinkedList<ZO_Control>& layer : LayerLists) {
    for (auto* node = layer.First; node != nullptr && node->Data != nullptr; node = node->Next) {
      node->Data->Draw();
    }
  }
}
