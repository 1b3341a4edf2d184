/*
 * Implements the modal reply handler and the transient overlays. The handler registers itself as
 * the toolkit's modal control on construction, hands each message to its callback, and restores
 * the saved scope when deleted. The information bar and the notifications delete themselves from
 * Update once old enough. Each notification kind takes IDs from a first/last pair kept in the
 * toolkit; the ID sets its height on screen, and its destructor moves the pair on.
 */
#include "ui/overlays.h"

#include "library/assertion.h"
#include "library/frame_buffer.h"
#include "library/sprite.h"

namespace {
// First-ID value after the last notification of a kind goes: it is above any ID in use, so the
// next ID lowers it.
constexpr int32_t kFirstNotifyID = 100000;
}  // namespace

// --- modal handler ---------------------------------------------------------------------------

ZO_ModalHandler::ZO_ModalHandler(ReplyCallback on_reply) : OnReply(std::move(on_reply)) {
  Toolkit().ModalControl = this;
}

ZO_ModalHandler::~ZO_ModalHandler() {
  Saved.Restore();
}

void ZO_ModalHandler::HandleMessage(ServerMessage& message, uint8_t kind) {
  // Without a callback the message is dropped.
  if (OnReply) OnReply(this, message, kind);  // may delete this handler
}

// --- information bar -------------------------------------------------------------------------

ZO_InformationBar::ZO_InformationBar(std::string text, int32_t lifetime)
    : ZO_TextLabel(100, 455, 13, std::move(text), 0, 0), Lifetime(lifetime) {}

ZO_InformationBar::~ZO_InformationBar() {
  // The pointer is cleared only when it still points here, so deleting an older bar never forgets
  // a newer one.
  if (Toolkit().InformationBar == this) Toolkit().InformationBar = nullptr;
}

void ZO_InformationBar::Update() {
  // Age is in frames: with the default lifetime of 160, the bar goes on the 161st frame after
  // creation.
  if (Toolkit().Frame() - static_cast<int32_t>(CreationFrame) > Lifetime) {
    RequestRedraw();
    delete this;
  }
}

void ShowInformation(std::string text, int32_t lifetime) {
  ZO_Toolkit& toolkit = Toolkit();
  // Deleting the old bar first also clears the toolkit pointer through its destructor; with no bar
  // this deletes null and does nothing.
  delete toolkit.InformationBar;
  toolkit.InformationBar = new ZO_InformationBar(std::move(text), lifetime);
  RequestRedraw();
}

// --- notifications ---------------------------------------------------------------------------

namespace {

// Deletes the oldest open notifications of the newcomer's kind until there is room for it,
// each through its own destructor, so the counters move as on expiry and the others stay
// where they are. Controls are listed in creation order.
template <typename Kind>
void MakeRoomFor(const Kind* newcomer) {
  LinkedList<ZO_Control>& all = Toolkit().AllControls;
  for (;;) {
    Kind* oldest = nullptr;
    int32_t open = 0;
    // The walk is in creation order, so the first match is the oldest; a node without data ends
    // the walk.
    for (auto* node = all.First; node != nullptr && node->Data != nullptr; node = node->Next) {
      auto* other = dynamic_cast<Kind*>(node->Data);
      if (other == nullptr || other == newcomer) continue;
      if (oldest == nullptr) oldest = other;
      ++open;
    }
    // With five others open, the oldest is deleted and the count redone: 5 becomes 4 and the loop
    // ends.
    if (open < kMaxNotifications) return;
    RequestRedraw();
    delete oldest;
  }
}

int32_t NewNotificationID(int32_t& first, int32_t& last) {
  // After a reset (first 100000, last 0), the next ID is 1 and it lowers first to 1; later IDs
  // only raise last.
  const int32_t id = last + 1;
  last = id;
  if (id < first) first = id;
  return id;
}

// Fading from `start` at 6.375 per pass, fully gone 40 passes later.
uint8_t Fade(int32_t age, int32_t start) {
  if (age < start) return 0;
  // For example, age 120 with start 100 gives 20 × 6.375 = 127.5, truncated to 127.
  const int32_t t = static_cast<int32_t>((age - start) * 6.375);
  return static_cast<uint8_t>(t > 255 ? 255 : t);
}

}  // namespace

ZO_PrivateNotification::ZO_PrivateNotification(std::string text, uint32_t colour, int32_t x)
    : ZO_TextLabel(x, 0, 0, std::move(text), colour, 0) {
  ZO_Toolkit& toolkit = Toolkit();
  Bold = true;
  MakeRoomFor(this);
  ID = NewNotificationID(toolkit.FirstPrivNotifyID, toolkit.LastPrivNotifyID);
  // ID 1 sits at y 280 and ID 2 at 260, so newer notifications stack upward.
  Sprite->Y = 300 - 20 * static_cast<double>(ID);
  RequestRedraw();
}

ZO_PrivateNotification::~ZO_PrivateNotification() {
  ZO_Toolkit& toolkit = Toolkit();
  // The only open one resets both counters, and the oldest passes first on to the next ID. Last is
  // left as is, so new IDs keep rising while others are open.
  if (ID == toolkit.FirstPrivNotifyID && ID == toolkit.LastPrivNotifyID) {
    toolkit.FirstPrivNotifyID = kFirstNotifyID;
    toolkit.LastPrivNotifyID = 0;
  } else if (ID == toolkit.FirstPrivNotifyID) {
    ++toolkit.FirstPrivNotifyID;
  }
}

void ZO_PrivateNotification::Update() {
  const int32_t age = Toolkit().Frame() - static_cast<int32_t>(CreationFrame);
  // The notification stays opaque for 100 frames, then fades over the next 40.
  const uint8_t fade = Fade(age, 100);
  if (fade != Translucency) {
    Translucency = fade;
    RequestRedraw();
  }
  // Once faded, they go in order: only the oldest may leave.
  if (age >= 140 && ID == Toolkit().FirstPrivNotifyID) {
    RequestRedraw();
    delete this;
  }
}

ZO_GlobalNotification::ZO_GlobalNotification(std::string text, uint32_t colour, int32_t x)
    : ZO_TextLabel(x, 0, 0, std::move(text), colour, 0) {
  ZO_Toolkit& toolkit = Toolkit();
  Bold = true;
  MakeRoomFor(this);
  ID = NewNotificationID(toolkit.FirstGlobNotifyID, toolkit.LastGlobNotifyID);
  // ID 1 sits at y 70 and ID 2 at 90, so newer notifications stack downward.
  Sprite->Y = 50 + 20 * static_cast<double>(ID);
  RequestRedraw();
}

ZO_GlobalNotification::~ZO_GlobalNotification() {
  ZO_Toolkit& toolkit = Toolkit();
  if (ID == toolkit.FirstGlobNotifyID && ID == toolkit.LastGlobNotifyID) {
    toolkit.FirstGlobNotifyID = kFirstNotifyID;
    toolkit.LastGlobNotifyID = 0;
    return;
  }
  // Removing the newest lowers last and removing the oldest raises first; an ID between them
  // leaves both alone.
  if (ID >= toolkit.LastGlobNotifyID) --toolkit.LastGlobNotifyID;
  if (toolkit.FirstGlobNotifyID >= ID) ++toolkit.FirstGlobNotifyID;
}

void ZO_GlobalNotification::Update() {
  const int32_t age = Toolkit().Frame() - static_cast<int32_t>(CreationFrame);
  const uint8_t fade = Fade(age, 240);
  if (fade != Translucency) {
    Translucency = fade;
    RequestRedraw();
  }
  // Unlike private ones, each global notification goes at 280 frames whatever its order.
  if (age >= 280) {
    RequestRedraw();
    delete this;
  }
}
