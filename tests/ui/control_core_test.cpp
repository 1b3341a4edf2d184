#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/sprite.h"
#include "tests/ui/toolkit_fixture.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/overlays.h"

namespace {

// A control that records what routing hands it, and may act on it.
class Probe : public ZO_Control {
 public:
  Probe(std::vector<std::string>& log, std::string name, bool consume = false)
      : log_(log), name_(std::move(name)), consume_(consume) {
    Sprite->X = 0;
    Sprite->Y = 0;
  }
  bool HandleMouse(const MouseEvent& e) override {
    log_.push_back(name_ + ":mouse" + std::to_string(e.Kind));
    bool consume = consume_;
    if (on_mouse) on_mouse();  // may delete this probe
    return consume;
  }
  void HandleKey(const KeyEvent&) override {
    log_.push_back(name_ + ":key");
    if (on_key) on_key();
  }
  void HandleMessage(ServerMessage&, uint8_t kind) override {
    log_.push_back(name_ + ":msg" + std::to_string(kind));
    if (on_message) on_message();
  }
  void Draw() override { log_.push_back(name_ + ":draw"); }
  ~Probe() override {
    if (destructions) ++*destructions;
  }

  std::function<void()> on_mouse, on_key, on_message;
  // Shared, so a probe the toolkit deletes after the test body still counts somewhere live.
  std::shared_ptr<int> destructions;

 private:
  std::vector<std::string>& log_;
  std::string name_;
  bool consume_;
};

ServerMessage* FakeMessage() {
  // Routing never looks inside a message; any distinct address serves.
  static int storage;
  return reinterpret_cast<ServerMessage*>(&storage);
}

using ControlCore = ToolkitTest;

TEST_F(ControlCore, KeysReachEveryControlInConstructionOrderAndDrawingFollowsLayers) {
  std::vector<std::string> log;
  auto* a = new Probe(log, "a");
  auto* b = new Probe(log, "b");
  auto* c = new Probe(log, "c");
  a->SetLayer(9);
  c->SetLayer(2);
  Press(65);
  Pass();
  EXPECT_EQ(log, (std::vector<std::string>{"a:key", "b:key", "c:key", "a:key", "b:key", "c:key"}));
  log.clear();
  toolkit->DrawControls();
  EXPECT_EQ(log, (std::vector<std::string>{"c:draw", "b:draw", "a:draw"}));
  // A control never placed anywhere stays on layer 5.
  EXPECT_EQ(b->Layer, 5);
}

TEST_F(ControlCore, MousePriorityFollowsConstructionNotLayers) {
  std::vector<std::string> log;
  auto* back = new Probe(log, "back", true);
  auto* front = new Probe(log, "front", true);
  front->SetLayer(14);
  back->SetLayer(0);
  input.PushMouseEvent(kMouseDown, 5, 5, 1);
  Pass();
  EXPECT_EQ(log, (std::vector<std::string>{"back:mouse0"}));
  EXPECT_TRUE(unconsumed.empty());
}

TEST_F(ControlCore, InactiveControlsAreLeftOutAndUnconsumedEventsReachTheGameScreen) {
  std::vector<std::string> log;
  auto* parent = new Probe(log, "parent");
  auto* child = new Probe(log, "child");
  auto* disabled = new Probe(log, "disabled");
  child->SetParent(parent);
  disabled->Enabled = false;
  parent->Visible = false;
  input.PushMouseEvent(kMouseMove, 1, 1, 0);
  Pass();
  EXPECT_TRUE(log.empty());
  ASSERT_EQ(unconsumed.size(), 1u);
}

TEST_F(ControlCore, LayersOfChildrenFollowTheirParentOnlyUpward) {
  std::vector<std::string> log;
  auto* parent = new Probe(log, "p");
  auto* child = new Probe(log, "c");
  parent->SetLayer(10);
  child->SetParent(parent);
  EXPECT_EQ(child->Layer, 10);
  parent->SetLayer(8);
  EXPECT_EQ(child->Layer, 10);
  parent->SetLayer(12);
  EXPECT_EQ(child->Layer, 12);
}

TEST_F(ControlCore, FocusRules) {
  std::vector<std::string> log;
  auto* a = new Probe(log, "a");
  auto* hidden = new Probe(log, "h");
  auto* disabled = new Probe(log, "d");
  hidden->Visible = false;
  disabled->Enabled = false;
  int blurs = 0;
  a->OnBlur = [&](ZO_Control*) { ++blurs; };
  EXPECT_EQ(a->SetFocus(), kFocusDone);
  EXPECT_EQ(hidden->SetFocus(), kFocusNotVisible);
  EXPECT_EQ(toolkit->FocusedControl, nullptr);  // the old focus is gone all the same
  EXPECT_EQ(blurs, 1);
  EXPECT_EQ(disabled->SetFocus(), kFocusNotEnabled);
  EXPECT_EQ(a->KillFocus(), kFocusNotFocused);
  a->SetFocus();
  delete a;
  EXPECT_EQ(toolkit->FocusedControl, nullptr);
}

TEST_F(ControlCore, OnlyTheModalTreeReceivesTheMouse) {
  std::vector<std::string> log;
  auto* outside = new Probe(log, "outside");
  auto* modal = new Probe(log, "modal");
  auto* inside = new Probe(log, "inside");
  inside->SetParent(modal);
  toolkit->ModalControl = modal;
  input.PushMouseEvent(kMouseDown, 3, 3, 1);
  Pass();
  EXPECT_EQ(log, (std::vector<std::string>{"modal:mouse0", "inside:mouse0"}));
  EXPECT_EQ(unconsumed.size(), 1u);  // nobody consumed: the game screen gets it
  (void)outside;
  // Hiding the modal control ends modality; showing it again does not restore it.
  modal->Hide();
  EXPECT_EQ(toolkit->ModalControl, nullptr);
  modal->Show();
  EXPECT_EQ(toolkit->ModalControl, nullptr);
}

// The control deletes itself while the mouse is routed: it is destroyed exactly once, the rest
// of the pass skips it, and its kill check goes after the pass (the sanitizer build also checks
// that nothing touches its memory).
TEST_F(ControlCore, ControlDeletingItselfInItsClickIsNotOfferedLaterEvents) {
  std::vector<std::string> log;
  auto* first = new Probe(log, "first");
  auto* doomed = new Probe(log, "doomed", true);
  new Probe(log, "later");
  doomed->on_mouse = [&] { delete doomed; };
  auto doomed_destructions = std::make_shared<int>(0);
  doomed->destructions = doomed_destructions;
  // A button that closes (deletes) a control further down the snapshot.
  auto* victim = new Probe(log, "victim");
  auto victim_destructions = std::make_shared<int>(0);
  victim->destructions = victim_destructions;
  first->on_mouse = [&] {
    if (victim != nullptr) {
      delete victim;
      victim = nullptr;
    }
  };
  input.PushMouseEvent(kMouseDown, 1, 1, 1);
  input.PushMouseEvent(kMouseMove, 2, 2, 0);
  input.PushMouseEvent(kMouseUp, 2, 2, 1);
  Pass();
  EXPECT_EQ(log, (std::vector<std::string>{"first:mouse0", "doomed:mouse0", "first:mouse1",
                                           "later:mouse1", "first:mouse2", "later:mouse2"}));
  EXPECT_EQ(*doomed_destructions, 1);
  EXPECT_EQ(*victim_destructions, 1);
  EXPECT_EQ(toolkit->AllControls.NodeCount, 2);
}

using DrawingControlCore = DrawingToolkitTest;

// The OK button deletes its dialog, and with it itself and the dialog's other controls, while
// the snapshot still holds them all: the rest of the pass skips every one of them.
TEST_F(DrawingControlCore, ButtonClosingItsDialogDuringRouting) {
  int closed = 0;
  ZO_NoticeWindow* notice = ShowNotice("Saved.", "Notice", [&](ZO_Button*) { ++closed; });
  const int x = static_cast<int>(notice->Window->X()) + 181 + 40;
  const int y = static_cast<int>(notice->Window->Y()) + 113 + 10;
  input.PushMouseEvent(kMouseDown, x, y, 1);
  input.PushMouseEvent(kMouseMove, x + 1, y, 0);
  input.PushMouseEvent(kMouseUp, x + 1, y, 1);
  Pass();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(toolkit->AllControls.NodeCount, 0);
  EXPECT_EQ(toolkit->ModalControl, nullptr);
  EXPECT_EQ(unconsumed.size(), 2u);  // the move and the release find no control left
}

TEST_F(ControlCore, KeyHandlerDeletingAnEarlierControlSkipsNoOne) {
  std::vector<std::string> log;
  auto* a = new Probe(log, "a");
  auto* b = new Probe(log, "b");
  auto* c = new Probe(log, "c");
  b->on_key = [&] {
    if (a != nullptr) {
      delete a;
      a = nullptr;
    }
  };
  c->on_key = [&] { new Probe(log, "new"); };
  Press(13);
  Pass();
  // The release: b, c and the first newcomer are met again; newcomers are met by the walk.
  EXPECT_EQ(log, (std::vector<std::string>{"a:key", "b:key", "c:key", "new:key", "b:key", "c:key",
                                           "new:key", "new:key"}));
}

TEST_F(ControlCore, MessagesReachEveryLiveControlUntilTheBatchIsDropped) {
  std::vector<std::string> log;
  auto* a = new Probe(log, "a");
  auto* b = new Probe(log, "b");
  auto* c = new Probe(log, "c");
  a->Visible = false;  // no activity test for messages
  b->on_message = [&] { delete b; };
  ZO_RoutedMessage batch[2] = {{FakeMessage(), 7}, {FakeMessage(), 8}};
  toolkit->RouteMessages(batch);
  EXPECT_EQ(log, (std::vector<std::string>{"a:msg7", "b:msg7", "c:msg7", "a:msg8", "c:msg8"}));
  log.clear();
  bool dropped = false;
  a->on_message = [&] { dropped = true; };
  toolkit->RouteMessages(batch, [&] { return dropped; });
  EXPECT_EQ(log, (std::vector<std::string>{"a:msg7"}));
  (void)c;
}

TEST_F(ControlCore, ModalHandlerFreezesTheInterfaceUntilItsReply) {
  std::vector<std::string> log;
  auto* field_owner = new Probe(log, "window", true);
  field_owner->SetFocus();
  auto* handler = new ZO_ModalHandler([&](ZO_ModalHandler* h, ServerMessage&, uint8_t kind) {
    if (kind == 42) delete h;
  });
  handler->SetFocus();
  handler->Tag = 99;
  Click(1, 1);
  Pass();
  EXPECT_TRUE(log.empty());          // no control receives the mouse
  EXPECT_EQ(unconsumed.size(), 2u);  // the game screen still does
  ZO_RoutedMessage other{FakeMessage(), 5}, reply{FakeMessage(), 42};
  toolkit->RouteMessages({&other, 1});
  EXPECT_EQ(toolkit->ModalControl, handler);
  log.clear();
  toolkit->RouteMessages({&reply, 1});
  EXPECT_EQ(toolkit->ModalControl, nullptr);
  EXPECT_EQ(toolkit->FocusedControl, field_owner);
}

TEST_F(ControlCore, ToolkitDeletesDialogsLeftOpen) {
  ShowNotice("Left open", "Exit");
  new ZO_PromptWindow("Really?", "Quit", nullptr);
  EXPECT_GT(toolkit->AllControls.NodeCount, 4);
  toolkit.reset();  // the sanitizer build reports any leak or double deletion
  toolkit = std::make_unique<ZO_Toolkit>();
}

}  // namespace
