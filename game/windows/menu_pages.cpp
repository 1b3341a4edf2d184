/*
 * Builds the pieces that NPC service pages are made of, for a ZO_NPC_InteractionWindow. PagePoint
 * and ActionPoint wrap a callback in a large symbol point that reacts only to a press, and
 * LinkedTextPage makes a page of plain text rows ending in a link row. Callbacks get the window
 * they run in as an argument, so one point can serve whichever window shows it.
 */
#include "game/windows/menu_pages.h"

#include "protocol/server_connection.h"
#include "world/picture_tables.h"

ZO_NPC_InteractionWindow* Shown(const WindowRef& ref) {
  // The cast is unchecked, so the ref must belong to an interaction window.
  return static_cast<ZO_NPC_InteractionWindow*>(ref->Get());
}

void SendRequest(GameContext& game, uint8_t kind, std::unique_ptr<TBitStream> payload) {
  // A null payload is dropped without sending anything.
  if (payload) game.Connection.SendMessage(kind, std::move(payload));
}

ZO_Picture MenuIcon(const GameContext& game, int32_t cell) {
  // Null when the game has no picture tables, which gives an iconless point.
  return game.Pictures != nullptr ? BorrowedPicture(game.Pictures->IconCells(cell)) : nullptr;
}

ZO_Interaction_MenuPoint* PagePoint(
    const GameContext& game, int32_t icon, std::string line1, std::string line2,
    std::function<ZO_NPC_InteractionWindow::Menu(ZO_NPC_InteractionWindow&)> page,
    bool small_rows) {
  return new ZO_SymbolMenuPoint(MenuIcon(game, icon), std::move(line1), std::move(line2), nullptr,
                                [page = std::move(page), small_rows](bool pressed, int32_t, int32_t,
                                                                     ZO_NPC_InteractionWindow& w) {
                                  // Releases are ignored; only the press acts.
                                  if (!pressed) return;
                                  // The page is built anew on each press, so it reflects the state
                                  // at that moment.
                                  w.SetMenu(page(w), small_rows);
                                  w.ShowPageButtons();
                                });
}

ZO_Interaction_MenuPoint* ActionPoint(const GameContext& game, int32_t icon, std::string line1,
                                      std::string line2,
                                      std::function<void(ZO_NPC_InteractionWindow&)> act) {
  return new ZO_SymbolMenuPoint(
      MenuIcon(game, icon), std::move(line1), std::move(line2), nullptr,
      [act = std::move(act)](bool pressed, int32_t, int32_t, ZO_NPC_InteractionWindow& w) {
        if (pressed) act(w);
      });
}

ZO_NPC_InteractionWindow::Menu LinkedTextPage(const char* const* lines, size_t count,
                                              std::string link,
                                              std::function<void(ZO_NPC_InteractionWindow&)> act) {
  ZO_NPC_InteractionWindow::Menu menu;
  for (size_t i = 0; i < count; ++i)
    menu.push_back(new ZO_SmallMenuPoint(lines[i], nullptr, nullptr));
  // The link row comes last, has empty text and is drawn by the link drawer.
  menu.push_back(new ZO_SmallMenuPoint(
      "", LinkLineDraw(std::move(link)),
      [act = std::move(act)](bool pressed, int32_t, int32_t, ZO_NPC_InteractionWindow& w) {
        if (pressed) act(w);
      }));
  return menu;
}
