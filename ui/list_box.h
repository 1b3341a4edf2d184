#pragma once

// The server-defined table window: a heading and columns of text, twelve rows at a time.

#include <string>
#include <vector>

#include "ui/control.h"

class TBitStream;
class ZO_Button;
class ZO_ScrollBar;
class ZO_TextLabel;
class ZO_Window;

struct ZO_ListBoxColumn {
  int32_t Index = 0;
  int32_t X = 0;
  int32_t Width = 0;  // 0: texts are not shortened
};

struct ZO_ListBoxEntry {
  int32_t Column = 0;  // 0 is the heading
  std::string Text;
  uint8_t Translucency = 0;
  uint8_t Font = 0;
  int8_t XOffset = 0, YOffset = 0;
  uint32_t Colour = 0xFFFFFF;
};

// Reads the columns and entries of a generic-list message. False when the payload ends early
// (what was read before stays in the lists); a font beyond the fonts that exist reads as 0.
bool ReadListBoxContent(TBitStream& payload, std::vector<ZO_ListBoxColumn>& columns,
                        std::vector<ZO_ListBoxEntry>& entries);

class ZO_ListBox : public ZO_Control {
 public:
  static constexpr int32_t kRows = 12;

  ZO_ListBox(std::vector<ZO_ListBoxColumn> columns, std::vector<ZO_ListBoxEntry> entries);
  // Gives the focus back to the control that had it when the list box opened.
  ~ZO_ListBox() override;

  // A lost connection closes the list box.
  void HandleMessage(ServerMessage& message, uint8_t kind) override;

  // Shows the rows from the scroll bar's value on.
  void Fill();

  std::vector<ZO_ListBoxColumn> Columns;
  std::vector<ZO_ListBoxEntry> Entries;
  // Per column, its entries in arrival order.
  std::vector<std::vector<const ZO_ListBoxEntry*>> ColumnEntries;
  int32_t RowCount = 0;
  ZO_Window* Window = nullptr;
  ZO_ScrollBar* Scroll = nullptr;
  ZO_Button* OkButton = nullptr;
  ZO_TextLabel* Heading = nullptr;
  // Per column from 1 on, its twelve row labels (column 0 has none).
  std::vector<std::vector<ZO_TextLabel*>> RowLabels;

 private:
  ZO_KillCheckRef saved_focus_;
};
