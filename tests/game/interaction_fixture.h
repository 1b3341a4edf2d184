#pragma once

// A client in the world with an NPC interaction window to read and press: the lines of its
// points, a row or the link at the foot of a text page pressed, and dialogs filled and
// confirmed.

#include <string>
#include <vector>

#include "game/windows/interaction_window.h"
#include "tests/game/in_world_fixture.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/toolkit.h"

template <typename Base>
class WithInteractionPages : public Base {
 protected:
  ZO_NPC_InteractionWindow* Window() { return InteractionWindow(*this->client->Game); }
  // Large points as "line 1 | line 2", small ones by their text.
  std::vector<std::string> Shown() {
    std::vector<std::string> lines;
    for (ZO_Interaction_MenuPoint* point : Window()->Points) {
      if (auto* large = dynamic_cast<ZO_SymbolMenuPoint*>(point); large && large->Line1) {
        lines.push_back(large->Line1->Text + " | " + large->Line2->Text);
      } else if (auto* small = dynamic_cast<ZO_SmallMenuPoint*>(point); small && small->Label) {
        lines.push_back(small->Label->Text);
      }
    }
    return lines;
  }
  void PressRow(size_t row) {
    ZO_NPC_InteractionWindow* w = Window();
    ASSERT_NE(w, nullptr);
    this->Click(static_cast<int>(w->X()) + 122,
                static_cast<int>(w->Y()) + 48 + static_cast<int>(row) * w->RowHeight() + 8);
  }
  // The link at the foot of a text page.
  void PressLink() { PressRow(Window()->Points.size() - 1); }
  void FillAndConfirm(ZO_Dialog* dialog, const std::vector<std::string>& texts) {
    ASSERT_NE(dialog, nullptr);
    std::vector<ZO_Edit*> fields;
    if (auto* form = dynamic_cast<ZO_MultipleInputBox*>(dialog)) fields = form->Fields;
    if (auto* box = dynamic_cast<ZO_InputBox*>(dialog)) fields = {box->Field};
    ASSERT_GE(fields.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      fields[i]->Text.clear();
      {
        ZO_ToolkitScope scope(*this->client->Interface);
        fields[i]->SetFocus();
      }
      this->Type(texts[i]);
    }
    this->ClickCentre(Base::OkButton(dialog));
  }
};

using InteractionPagesTest = WithInteractionPages<InWorldTest>;
