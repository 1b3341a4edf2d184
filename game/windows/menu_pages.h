#pragma once

// What the pages of NPC services share: points that install a sub-page or act, pages of text
// lines ending in a link, sending a request, and finding the dialog or the window a callback
// belongs to once the player may have closed it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/game_context.h"
#include "game/windows/interaction_menu.h"
#include "game/windows/interaction_window.h"
#include "ui/button.h"
#include "ui/pictures.h"

class TBitStream;

// An interaction window that may be gone by the time a callback runs.
using WindowRef = std::shared_ptr<ZO_KillCheckRef>;
ZO_NPC_InteractionWindow* Shown(const WindowRef& ref);

// Sends a request; a payload that could not be built (none) is not sent.
void SendRequest(GameContext& game, uint8_t kind, std::unique_ptr<TBitStream> payload);

// The dialog whose OK button this is.
template <typename Dialog>
Dialog* DialogOf(ZO_Button* ok) {
  return dynamic_cast<Dialog*>(ok != nullptr && ok->Parent != nullptr ? ok->Parent->Parent
                                                                      : nullptr);
}

// One of the interface icons; none in tests that draw nothing.
ZO_Picture MenuIcon(const GameContext& game, int32_t cell);

// A large point that installs a sub-page.
ZO_Interaction_MenuPoint* PagePoint(
    const GameContext& game, int32_t icon, std::string line1, std::string line2,
    std::function<ZO_NPC_InteractionWindow::Menu(ZO_NPC_InteractionWindow&)> page, bool small_rows);
// A large point that runs an action.
ZO_Interaction_MenuPoint* ActionPoint(const GameContext& game, int32_t icon, std::string line1,
                                      std::string line2,
                                      std::function<void(ZO_NPC_InteractionWindow&)> act);
// Lines, then the link that runs the action.
ZO_NPC_InteractionWindow::Menu LinkedTextPage(const char* const* lines, size_t count,
                                              std::string link,
                                              std::function<void(ZO_NPC_InteractionWindow&)> act);
template <size_t N>
ZO_NPC_InteractionWindow::Menu TextPage(const char* const (&lines)[N], std::string link,
                                        std::function<void(ZO_NPC_InteractionWindow&)> act) {
  return LinkedTextPage(lines, N, std::move(link), std::move(act));
}
