/*
 * Builds the rows of the interaction window's menu: a base point that owns its child labels and
 * forwards mouse events to its action, a text row and an icon row, and helpers that draw an
 * underlined link line. Constructors create labels and hand them to Own, which parents them to the
 * point and deletes them with it. Press and Hover both pass through Run, which calls a copy of the
 * action, so the action may delete the point that holds it.
 */
#include "game/windows/interaction_menu.h"

#include "ui/labels.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kMenuFont = 0;
constexpr uint8_t kSmallTranslucency = 60, kLineTranslucency = 70;
constexpr int32_t kLineX = 64, kLine1Y = 2, kLine2Y = 16;

}  // namespace

ZO_Interaction_MenuPoint::ZO_Interaction_MenuPoint(Action action) : OnAction(std::move(action)) {}

ZO_Interaction_MenuPoint::~ZO_Interaction_MenuPoint() {
  for (ZO_Control* child : owned_) delete child;
}

void ZO_Interaction_MenuPoint::Own(ZO_Control* child) {
  child->SetParent(this);
  // While the point's layer is -1 the child keeps its own layer; otherwise it is put on the
  // point's layer.
  if (Layer != -1) child->SetLayer(Layer);
  owned_.push_back(child);
}

namespace {

// The action may replace the menu, deleting this point: it runs from a copy.
void Run(const ZO_Interaction_MenuPoint::Action& action, ZO_NPC_InteractionWindow* owner,
         bool pressed, int32_t x, int32_t y) {
  // No action, or a point that SetMenu has not yet given an Owner, ignores the event.
  if (!action || owner == nullptr) return;
  // The copy keeps the callable and its captures alive even if the point, and OnAction with it, is
  // destroyed during the call.
  const ZO_Interaction_MenuPoint::Action copy = action;
  copy(pressed, x, y, *owner);
}

}  // namespace

void ZO_Interaction_MenuPoint::Press(int32_t x, int32_t y) {
  Run(OnAction, Owner, true, x, y);
}

void ZO_Interaction_MenuPoint::Hover(int32_t x, int32_t y) {
  Run(OnAction, Owner, false, x, y);
}

ZO_SmallMenuPoint::ZO_SmallMenuPoint(std::string text, CustomDraw custom_draw, Action action)
    : ZO_Interaction_MenuPoint(std::move(action)), Custom(std::move(custom_draw)) {
  // With a custom draw no label is made: Label stays null and the text is unused.
  if (!Custom) {
    Label = new ZO_TextLabel(0, 0, kMenuFont, std::move(text), kWhite, kSmallTranslucency);
    Own(Label);
  }
}

void ZO_SmallMenuPoint::Draw() {
  // A hidden point, or one under a hidden ancestor, draws nothing, not even its custom draw.
  if (!Visible || !AncestorsVisible()) return;
  if (Custom) Custom(*this);
}

ZO_SymbolMenuPoint::ZO_SymbolMenuPoint(ZO_Picture icon, std::string line1, std::string line2,
                                       CustomDraw custom_draw, Action action,
                                       CustomDraw custom_draw2)
    : ZO_Interaction_MenuPoint(std::move(action)),
      Custom(std::move(custom_draw)),
      Custom2(std::move(custom_draw2)) {
  if (icon) {
    IconLabel = new ZO_Label(std::move(icon), 0, 0);
    Own(IconLabel);
  }
  // Custom replaces both text lines but not the icon, which is still made when one is given. Line1
  // and Line2 stay null in that case.
  if (!Custom) {
    Line1 =
        new ZO_TextLabel(kLineX, kLine1Y, kMenuFont, std::move(line1), kWhite, kLineTranslucency);
    Line2 =
        new ZO_TextLabel(kLineX, kLine2Y, kMenuFont, std::move(line2), kWhite, kLineTranslucency);
    Own(Line1);
    Own(Line2);
  }
}

void ZO_SymbolMenuPoint::Draw() {
  if (!Visible || !AncestorsVisible()) return;
  if (Custom) Custom(*this);
  // Custom2 runs after Custom, so it draws over it.
  if (Custom2) Custom2(*this);
}

void UnderlineText(int32_t x, int32_t y, const std::string& text) {
  ZO_Toolkit& toolkit = Toolkit();
  if (text.empty()) return;
  // The underline sits 2 pixels above the bottom of the first character's height. A first
  // character 14 pixels high drawn at y 10 gives row 22.
  const int32_t row = y + toolkit.TextHeight(kMenuFont, text.substr(0, 1)) - 2;
  const int32_t width = toolkit.TextWidth(kMenuFont, text);
  for (int32_t i = 0; i < width; ++i) toolkit.PutPixel(x + i, row, kWhite);
}

ZO_Interaction_MenuPoint::CustomDraw LinkLineDraw(std::string text) {
  // The text is moved into the closure, so each returned draw keeps its own copy. The point's
  // position is read on every draw, so the text follows the moves Layout makes.
  return [text = std::move(text)](ZO_Interaction_MenuPoint& point) {
    const int32_t x = static_cast<int32_t>(point.X()), y = static_cast<int32_t>(point.Y());
    Toolkit().DrawText(x, y, kMenuFont, text, kWhite, 0);
    UnderlineText(x, y, text);
  };
}
