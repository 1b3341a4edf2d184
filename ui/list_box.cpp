/*
 * Reads a server-sent table and shows it in a draggable window. ReadListBoxContent fills column
 * and entry lists from a bit stream; the ZO_ListBox constructor groups entries by column, builds
 * twelve text labels for each column after the first and a scroll bar, and Fill copies the visible
 * slice of entries into those labels. Column 0 only supplies the heading. The list box deletes
 * itself on OK or a lost connection.
 */
#include "ui/list_box.h"

#include <algorithm>

#include "library/bit_stream.h"
#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "library/text.h"
#include "ui/button.h"
#include "ui/labels.h"
#include "ui/scroll_bar.h"
#include "ui/window.h"

bool ReadListBoxContent(TBitStream& payload, std::vector<ZO_ListBoxColumn>& columns,
                        std::vector<ZO_ListBoxEntry>& entries) {
  // Bit widths: 4 for the column count (so at most 15 columns), 10 each for x and width, 16 for
  // the entry count.
  const int32_t column_count = static_cast<int32_t>(payload.ReadBits(4));
  for (int32_t i = 0; i < column_count && !payload.Exhausted(); ++i) {
    ZO_ListBoxColumn column;
    column.Index = i;
    column.X = static_cast<int32_t>(payload.ReadBits(10));
    column.Width = static_cast<int32_t>(payload.ReadBits(10));
    if (payload.Exhausted()) return false;
    columns.push_back(column);
  }
  const uint32_t entry_count = payload.ReadBits(16);
  if (payload.Exhausted()) return false;
  for (uint32_t i = 0; i < entry_count; ++i) {
    ZO_ListBoxEntry entry;
    entry.Column = static_cast<int32_t>(payload.ReadBits(4));
    entry.Text = payload.ReadString(7);
    entry.Translucency = static_cast<uint8_t>(payload.ReadBits(8));
    if (payload.ReadBool()) entry.Font = static_cast<uint8_t>(payload.ReadBits(5));
    if (entry.Font >= kFontCount) entry.Font = 0;
    // Offsets are stored biased by 128: a byte of 120 reads as -8.
    if (payload.ReadBool()) entry.XOffset = static_cast<int8_t>(payload.ReadBits(8) - 128);
    if (payload.ReadBool()) entry.YOffset = static_cast<int8_t>(payload.ReadBits(8) - 128);
    if (payload.ReadBool()) {
      const uint32_t red = payload.ReadBits(8), green = payload.ReadBits(8);
      const uint32_t blue = payload.ReadBits(8);
      entry.Colour = red | (green << 8) | (blue << 16);
    }
    // An entry cut short by the end of the payload is not kept.
    if (payload.Exhausted()) return false;
    entries.push_back(std::move(entry));
  }
  return true;
}

ZO_ListBox::ZO_ListBox(std::vector<ZO_ListBoxColumn> columns, std::vector<ZO_ListBoxEntry> entries)
    : Columns(std::move(columns)),
      Entries(std::move(entries)),
      saved_focus_(Toolkit().FocusedControl) {
  // ColumnEntries points into Entries, so those pointers hold only while Entries is not resized.
  ColumnEntries.resize(Columns.size());
  const ZO_ListBoxEntry* heading = nullptr;
  for (const ZO_ListBoxEntry& entry : Entries) {
    // When several entries name column 0 the last becomes the heading; entries naming a column
    // that does not exist are dropped.
    if (entry.Column == 0) heading = &entry;
    if (entry.Column >= 0 && entry.Column < static_cast<int32_t>(Columns.size())) {
      ColumnEntries[entry.Column].push_back(&entry);
    }
  }
  // RowCount is the longest column from 1 on; column 0 is not counted.
  for (size_t i = 1; i < ColumnEntries.size(); ++i) {
    RowCount = std::max(RowCount, static_cast<int32_t>(ColumnEntries[i].size()));
  }

  Window = new ZO_Window(ArchivePicture(2, 53), 0, 0);
  Window->Sprite->Opaque = true;
  Window->Draggable = true;
  Window->Bounded = true;
  Window->Center();
  Sprite->X = Window->X();
  Sprite->Y = Window->Y();
  SetLayer(10);
  Window->SetParent(this);
  const double wx = Window->X(), wy = Window->Y();

  if (heading != nullptr) {
    Heading =
        new ZO_TextLabel(wx + 21 + heading->XOffset, wy + 16 + heading->YOffset, heading->Font,
                         heading->Text, heading->Colour, heading->Translucency);
  } else {
    Heading = new ZO_TextLabel(wx + 21, wy + 16, 0, "", 0xFFFFFF, 0);
  }
  Heading->SetParent(Window);
  RowLabels.resize(Columns.size());
  for (size_t i = 1; i < Columns.size(); ++i) {
    for (int32_t j = 0; j < kRows; ++j) {
      auto* label = new ZO_TextLabel(wx + Columns[i].X, wy + 48 + 16 * j, 0, "", 0xFFFFFF, 50);
      label->SetParent(Window);
      RowLabels[i].push_back(label);
    }
  }
  // Fill reads the bar's Value as the first row: with 20 rows the bar ends at 8, showing rows 8 to
  // 19.
  Scroll = new ZO_ScrollBar(wx + 252, wy + 42, 186, true, 0, std::max(RowCount - kRows, 0), false,
                            nullptr);
  Scroll->SetParent(Window);
  OkButton = MakeStripButton(kStripOkRow, wx + 97, wy + 253, [this](ZO_Button*) { delete this; });
  OkButton->SetParent(Window);
  Scroll->SetValue(0);
  Scroll->OnChange = [this](ZO_ScrollBar*) { Fill(); };
  Fill();
  RequestRedraw();
}

ZO_ListBox::~ZO_ListBox() {
  delete OkButton;
  delete Scroll;
  for (auto& column : RowLabels) {
    for (ZO_TextLabel* label : column) delete label;
  }
  delete Heading;
  delete Window;
  // Deleting the owned labels and window first leaves only the saved control to take focus.
  if (ZO_Control* focus = saved_focus_.Get()) focus->SetFocus();
  RequestRedraw();
}

void ZO_ListBox::HandleMessage(ServerMessage&, uint8_t kind) {
  if (kind == kLostConnectionKind) delete this;
}

void ZO_ListBox::Fill() {
  const int32_t v = Scroll->Value;
  for (size_t i = 1; i < Columns.size(); ++i) {
    const std::vector<const ZO_ListBoxEntry*>& column = ColumnEntries[i];
    for (int32_t k = 0; k < kRows; ++k) {
      ZO_TextLabel* label = RowLabels[i][k];
      const int32_t j = v + k;
      // Rows past the longest column are blanked with translucency 0; a shorter column's missing
      // rows only lose their text and keep the font and translucency last set.
      if (j >= RowCount) {
        label->Text.clear();
        label->Translucency = 0;
      } else if (j >= static_cast<int32_t>(column.size())) {
        label->Text.clear();
      } else {
        const ZO_ListBoxEntry& entry = *column[j];
        label->Font = entry.Font;
        label->Colour = entry.Colour;
        label->Translucency = entry.Translucency;
        label->Text =
            Columns[i].Width != 0 ? FitText(entry.Text, entry.Font, Columns[i].Width) : entry.Text;
      }
    }
  }
  RequestRedraw();
}
