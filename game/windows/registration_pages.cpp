/*
 * Builds the registration office pages for the NPC interaction window and handles the marriage or
 * divorce request sent from them. The main page leads to a services page whose two entries each
 * show a text page, and its link opens a name box in that mode. A valid name is sent as a
 * registration request. Answered matches the reply by mode and code and uses the AnswerFor entry
 * to decide what to close and what notice to show. The priest's wedding question is a separate
 * prompt that sends its own request.
 */
#include "game/windows/registration_pages.h"

#include <memory>
#include <optional>

#include "game/windows/await_reply.h"
#include "game/windows/menu_pages.h"
#include "protocol/character_services.h"
#include "protocol/kinds.h"
#include "ui/dialogs.h"
#include "ui/edit.h"

namespace {

using Menu = ZO_NPC_InteractionWindow::Menu;

constexpr int32_t kRegistrationIcon = 9, kMarriageIcon = 23, kDivorceIcon = 24;
constexpr size_t kMinName = 4, kMaxName = 15;
constexpr int32_t kMaxTyped = 13;

const char* const kMarriageText[] = {"Marriage",
                                     "",
                                     "You are about to request marriage approval.",
                                     "You and your partner both need an approval",
                                     "to start a wedding.",
                                     "",
                                     "The fee for the marriage approval is 500 gold.",
                                     "Show the approval to a priest to initialize",
                                     "a formal wedding.",
                                     "",
                                     ""};
const char* const kDivorceText[] = {"Divorce",
                                    "",
                                    "You are about to divorce from your",
                                    "current partner.",
                                    "",
                                    "",
                                    "The fee for the divorce request is 7,500 gold",
                                    "to cover all expenses.",
                                    "",
                                    "",
                                    ""};

constexpr const char* kWeddingText =
    "The priest can perform the ceremony of\nmarriage. A marriage is a great way to\nexpress "
    "your love for your partner\nand you will be bound by the law of Kestra.\nPlease bring your "
    "partner here to start the\nceremony. Make sure to invite friends.";

// What the office answers, by code, for a marriage and for a divorce; how far the answer
// closes what is open.
enum class Closes { kNothing, kBox, kBoxAndWindow };
// A null Title means the title depends on the mode. A null Marriage or Divorce text means no
// notice is shown for that mode.
struct Answer {
  const char* Title;
  const char* Marriage;
  const char* Divorce;
  Closes What;
};

// Unknown codes yield nothing, and Answered then leaves the box and the window open and shows no
// notice.
std::optional<Answer> AnswerFor(uint8_t code) {
  switch (code) {
    case registration::kDone:
      return Answer{nullptr, "You received a marriage approval.",
                    "You have been divorced from your partner.", Closes::kBoxAndWindow};
    case registration::kNoGold:
      return Answer{"Not enough gold", "You do not have enough gold.",
                    "You do not have enough gold.", Closes::kBox};
    case registration::kNoSuchCharacter:
      return Answer{"Invalid character", "This character does not exist.",
                    "This character does not exist.", Closes::kNothing};
    case registration::kNotPermitted:
      return Answer{"Not permitted", "You may not marry this player.",
                    "You may not divorce your partner.", Closes::kNothing};
    case registration::kNotAllowed:
      return Answer{"Not permitted", "You may not marry any player.",
                    "You are not married to this player.", Closes::kNothing};
    case registration::kAlreadyMarried:
      // For a divorce this code has no text, so Answered closes nothing and shows no notice.
      return Answer{"Not permitted", "You are already married.", nullptr, Closes::kNothing};
    default:
      return std::nullopt;
  }
}

void Answered(ServerMessage& message, uint8_t mode, const std::shared_ptr<ZO_KillCheckRef>& box,
              const WindowRef& window) {
  const std::optional<RegistrationResult> result = ReadRegistrationResult(*message.Payload);
  // An answer to the other request is not this box's.
  if (!result || result->Mode != mode) return;
  const std::optional<Answer> answer = AnswerFor(result->Code);
  if (!answer) return;
  const bool divorce = mode == registration::kDivorce;
  const char* text = divorce ? answer->Divorce : answer->Marriage;
  // Only kDone leaves Title null, so a success is titled "Divorce successful" or "Registration
  // successful" by mode.
  std::string title = answer->Title != nullptr ? answer->Title
                      : divorce                ? "Divorce successful"
                                               : "Registration successful";
  // kNoGold closes only the input box. kDone also closes the interaction window if the window
  // reference still yields it. The other codes leave the box open for another name.
  if (answer->What != Closes::kNothing) delete box->Get();
  if (answer->What == Closes::kBoxAndWindow) {
    if (ZO_NPC_InteractionWindow* w = Shown(window)) w->Close();
  }
  if (text != nullptr) ShowNotice(text, std::move(title));
}

void OpenNameBox(ZO_NPC_InteractionWindow& window, uint8_t mode) {
  GameContext& game = window.Game;
  const WindowRef shown = std::make_shared<ZO_KillCheckRef>(&window);
  new ZO_InputBox(
      "Enter the name of the person you",
      mode == registration::kDivorce ? "want to divorce:" : "want to marry:",
      [&game, shown, mode](ZO_Button* ok) {
        // The box is found from its OK button. Game is captured by reference, so the GameContext
        // must outlive the box.
        auto* box = DialogOf<ZO_InputBox>(ok);
        if (box == nullptr) return;
        const std::string& name = box->Field->Text;
        // The length is checked in bytes against 4 to 15. A rejected name leaves the box open with
        // its text.
        if (name.size() < kMinName || name.size() > kMaxName) {
          ShowNotice("Please enter a valid character name.", "Invalid character name");
          return;
        }
        // The box stays open while the reply is awaited. A KillCheckRef to it is shared by the
        // reply handler and AwaitReply's second callback, and that second callback deletes the
        // box.
        SendRequest(game, client_kind::kRegistration, RegistrationRequestPayload({mode, name}));
        const auto box_ref = std::make_shared<ZO_KillCheckRef>(box);
        AwaitReply(
            server_kind::kRegistrationResult,
            [mode, box_ref, shown](ServerMessage& message) {
              Answered(message, mode, box_ref, shown);
            },
            [box_ref] { delete box_ref->Get(); });
      },
      &window, kAllowLower | kAllowUpper, kMaxTyped);
}

}  // namespace

// The main page holds one point, and pressing it installs the services page.
Menu RegistrationMainPage(ZO_NPC_InteractionWindow& window) {
  Menu menu;
  menu.push_back(PagePoint(
      window.Game, kRegistrationIcon, "Registration service", "Request marriage or divorce",
      [](ZO_NPC_InteractionWindow& w) { return RegistrationServicesPage(w.Game); }, false));
  return menu;
}

// Each service point opens a text page whose link opens the name box in its own mode, so one box
// and one handler serve both marriage and divorce.
Menu RegistrationServicesPage(const GameContext& game) {
  Menu menu;
  menu.push_back(PagePoint(
      game, kMarriageIcon, "Marriage", "Request wedding approval",
      [](ZO_NPC_InteractionWindow&) {
        return TextPage(
            kMarriageText, "Click here to buy approval",
            [](ZO_NPC_InteractionWindow& w) { OpenNameBox(w, registration::kMarriage); });
      },
      true));
  menu.push_back(PagePoint(
      game, kDivorceIcon, "Divorce", "Break up with partner",
      [](ZO_NPC_InteractionWindow&) {
        return TextPage(
            kDivorceText, "Click here to request divorce",
            [](ZO_NPC_InteractionWindow& w) { OpenNameBox(w, registration::kDivorce); });
      },
      true));
  return menu;
}

// The callback rebuilds the main page and the main buttons whenever the interaction window calls
// it. The direct SetMenu fills the first page, and a null result means no window was opened.
void OpenRegistrationOffice(GameContext& game, uint32_t npc_ref, std::string title) {
  ZO_NPC_InteractionWindow* window = OpenInteractionWindow(
      game, std::move(title), npc_ref, std::monostate{}, [](ZO_NPC_InteractionWindow& w) {
        w.SetMenu(RegistrationMainPage(w), false);
        w.ShowMainButtons();
      });
  if (window != nullptr) window->SetMenu(RegistrationMainPage(*window), false);
}

// Answering no sends nothing. The NPC reference is captured by value, the game by reference.
void AskForWedding(GameContext& game, uint32_t npc_ref) {
  new ZO_LargePromptWindow(
      "Wedding ceremony", kWeddingText, [&game, npc_ref](ZO_Dialog*, bool yes) {
        if (yes) {
          SendRequest(game, client_kind::kWedding, WeddingRequestPayload(npc_ref));
        }
      });
}
