/*
 * Builds a skill master's pages for the NPC interaction window from the SkillMasterInfo in its
 * page data. The main page has Learn and, when the master allows them, Forget and Forget all. The
 * learn page lists only the offers the player lacks. Each learn row draws its own name and an
 * underlined requirements line, and where a press lands decides between the requirements page and
 * a prompt to learn. Forgetting goes through a typed name resolved by SpellByName and checked by
 * HasSpell. Learning, forgetting and reset send their requests and then close the window, the
 * first two only if the window reference still yields it.
 */
#include "game/windows/skill_master_pages.h"
#include "game/windows/menu_pages.h"

#include <algorithm>
#include <cctype>

#include "data/spell_table.h"
#include "protocol/kinds.h"
#include "protocol/server_connection.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "world/picture_tables.h"
#include "world/world.h"

namespace {

using Menu = ZO_NPC_InteractionWindow::Menu;

constexpr int32_t kLearnIcon = 20, kForgetIcon = 21;
constexpr int32_t kIconWidth = 60, kRequirementsLineY = 16, kTextX = 58;
constexpr uint8_t kNameTranslucency = 40, kRequirementsTranslucency = 20;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kForgetNameLength = 30;
constexpr char kRequirements[] = "requirements";
constexpr const char* kStatNames[kStatRequirements] = {
    " strength", " intelligence", " wisdom", " constitution", " agility", " charisma"};
constexpr const char* kResetText[] = {
    "You can now reset your stats and then",     "redistribute them as you wish. This will",
    "also remove all your spells and reset any", "achieved spell level. You will be able to",
    "redistribute your skill points as well.",   "This is free of charge, however there will",
    "be no refund of your spell costs."};

// A window whose page data is not a SkillMasterInfo gets a static default one.
const SkillMasterInfo& MasterOf(const ZO_NPC_InteractionWindow& window) {
  static const SkillMasterInfo kNoMaster;
  const SkillMasterInfo* master = std::get_if<SkillMasterInfo>(&window.PageData);
  return master != nullptr ? *master : kNoMaster;
}

std::string SpellName(int32_t spell) {
  return std::string(SpellOrNone(spell).Name);
}

// Gives "1 spell to learn" for one and "3 spells learned" for three; zero takes the plural.
std::string Plural(int64_t n, const char* what) {
  return std::to_string(n) + " spell" + (n == 1 ? "" : "s") + what;
}

ZO_Picture Picture(TSpriteBitmap* bitmap) {
  return BorrowedPicture(bitmap);
}

void OpenForgetBox(ZO_NPC_InteractionWindow& window) {
  GameContext& game = window.Game;
  const auto shown = std::make_shared<ZO_KillCheckRef>(&window);
  new ZO_InputBox(
      "Enter the full name of the skill that you", "want to remove permanently:",
      [&game, shown](ZO_Button* ok) {
        auto* box =
            dynamic_cast<ZO_InputBox*>(ok->Parent != nullptr ? ok->Parent->Parent : nullptr);
        if (box == nullptr) return;
        const int32_t spell = SpellByName(box->Field->Text);
        // SpellByName gives -1 when nothing matches, and index 0 is rejected here too.
        if (spell <= 0) {
          ShowNotice("This skill does not exist.", "Invalid skill");
          return;
        }
        if (!HasSpell(game, spell)) {
          ShowNotice("You haven't learned this skill.", "Not learned");
          return;
        }
        SendRequest(game, client_kind::kForgetSkill,
                    ForgetRequestPayload(static_cast<uint8_t>(spell)));
        // Deleting the box deletes this callback: what follows uses only locals.
        const auto window_ref = shown;
        delete box;
        if (ZO_Control* w = window_ref->Get()) static_cast<ZO_NPC_InteractionWindow*>(w)->Close();
      },
      &window, kAllowLower | kAllowUpper | kAllowSpace, kForgetNameLength);
}

void RequirementsDraw(ZO_Interaction_MenuPoint& point, int32_t spell) {
  ZO_Toolkit& toolkit = Toolkit();
  // The text starts 58 pixels right of the point, past the icon. The name is drawn 2 pixels down
  // and the underlined word at 16.
  const int32_t x = static_cast<int32_t>(point.X()) + kTextX, y = static_cast<int32_t>(point.Y());
  toolkit.DrawText(x, y + 2, 0, SpellName(spell), kWhite, kNameTranslucency);
  toolkit.DrawText(x, y + kRequirementsLineY, 0, kRequirements, kWhite, kRequirementsTranslucency);
  UnderlineText(x, y + kRequirementsLineY, kRequirements);
}

void Learn(ZO_NPC_InteractionWindow& window, const SpellOffer& offer, int32_t x, int32_t y) {
  // Presses at x up to 60, over the icon, do nothing. Presses below y 16, on the requirements
  // line, open the requirements page. Presses elsewhere on the name open the prompt to learn.
  if (x <= kIconWidth) return;
  if (y > kRequirementsLineY) {
    window.SetMenu(RequirementsPage(offer), true);
    window.ShowPageButtons();
    return;
  }
  GameContext& game = window.Game;
  const LearnRequest request{window.NpcRef, offer.Spell};
  const auto shown = std::make_shared<ZO_KillCheckRef>(&window);
  // The request is captured by value, so the prompt keeps working after the page is replaced. The
  // window closes only if the reference still yields it.
  new ZO_PromptWindow("Do you want to learn the secret of\n" + SpellName(offer.Spell) + "?",
                      "Learn secret", [&game, request, shown](ZO_Dialog*, bool ok) {
                        if (!ok) return;
                        SendRequest(game, client_kind::kLearnSkill, LearnRequestPayload(request));
                        if (ZO_Control* w = shown->Get()) {
                          static_cast<ZO_NPC_InteractionWindow*>(w)->Close();
                        }
                      });
}

ZO_Interaction_MenuPoint* TextRow(std::string text) {
  return new ZO_SmallMenuPoint(std::move(text), nullptr, nullptr);
}

}  // namespace

bool HasSpell(const GameContext& game, int32_t spell) {
  const auto& spells = game.State.Player.Spells;
  // A spell counts as learned when its index appears anywhere in the player's spell list.
  return std::find(spells.begin(), spells.end(), spell) != spells.end();
}

int32_t SpellByName(std::string_view name) {
  // Names are compared case-insensitively by lowering both sides byte by byte, so names differing
  // only in letter case match the same entry.
  auto lower = [](std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  const std::string wanted = lower(name);
  // The first matching index in table order wins, and -1 means no entry matched.
  for (int32_t spell = 0; spell < ZO_SpellCount; ++spell) {
    if (lower(SpellTable[static_cast<size_t>(spell)].Name) == wanted) return spell;
  }
  return -1;
}

Menu SkillMainPage(ZO_NPC_InteractionWindow& window) {
  const SkillMasterInfo& master = MasterOf(window);
  const GameContext& game = window.Game;
  auto icon = [&](int32_t cell) {
    return game.Pictures != nullptr ? Picture(game.Pictures->IconCells(cell)) : nullptr;
  };
  const auto unlearned =
      std::count_if(master.Spells.begin(), master.Spells.end(),
                    [&](const SpellOffer& o) { return !HasSpell(game, o.Spell); });
  const auto& bar = game.State.Player.Spells;
  // Negative entries in the spell list are not counted as learned spells.
  const auto learned = std::count_if(bar.begin(), bar.end(), [](int32_t s) { return s >= 0; });
  Menu menu;
  menu.push_back(
      new ZO_SymbolMenuPoint(icon(kLearnIcon), "Learn", Plural(unlearned, " to learn"), nullptr,
                             [](bool pressed, int32_t, int32_t, ZO_NPC_InteractionWindow& w) {
                               if (!pressed) return;
                               w.SetMenu(LearnPage(w), false);
                               w.ShowPageButtons();
                             }));
  // Forget opens the name box directly instead of installing a page.
  if (master.CanForget) {
    menu.push_back(
        new ZO_SymbolMenuPoint(icon(kForgetIcon), "Forget", Plural(learned, " learned"), nullptr,
                               [](bool pressed, int32_t, int32_t, ZO_NPC_InteractionWindow& w) {
                                 if (pressed) OpenForgetBox(w);
                               }));
  }
  if (master.CanReset) {
    menu.push_back(
        new ZO_SymbolMenuPoint(icon(kForgetIcon), "Forget all", "Reset your character", nullptr,
                               [](bool pressed, int32_t, int32_t, ZO_NPC_InteractionWindow& w) {
                                 if (!pressed) return;
                                 w.SetMenu(ResetPage(), true);
                                 w.ShowPageButtons();
                               }));
  }
  return menu;
}

Menu LearnPage(ZO_NPC_InteractionWindow& window) {
  const GameContext& game = window.Game;
  Menu menu;
  for (const SpellOffer& offer : MasterOf(window).Spells) {
    if (HasSpell(game, offer.Spell)) continue;
    // Without picture tables the row has no icon. The empty texts leave the row's drawing to
    // RequirementsDraw.
    ZO_Picture icon = game.Pictures != nullptr
                          ? Picture(game.Pictures->Group25Cells(SpellOrNone(offer.Spell).Icon, 0))
                          : nullptr;
    const int32_t spell = offer.Spell;
    menu.push_back(new ZO_SymbolMenuPoint(
        std::move(icon), "", "",
        [spell](ZO_Interaction_MenuPoint& point) { RequirementsDraw(point, spell); },
        [offer](bool pressed, int32_t x, int32_t y, ZO_NPC_InteractionWindow& w) {
          // The offer is captured by value, so Learn and RequirementsPage read this copy.
          if (pressed) Learn(w, offer, x, y);
        }));
  }
  return menu;
}

Menu RequirementsPage(const SpellOffer& spell) {
  Menu menu;
  menu.push_back(TextRow(SpellName(spell.Spell) + " [All]"));
  menu.push_back(TextRow(""));
  // Only non-zero stats get a line, each as its value followed by the stat name, such as "12
  // intelligence". The level and cost lines likewise appear only when above zero.
  for (int32_t i = 0; i < kStatRequirements; ++i) {
    const uint16_t value = spell.Stats[static_cast<size_t>(i)];
    if (value > 0) menu.push_back(TextRow(std::to_string(value) + kStatNames[i]));
  }
  menu.push_back(TextRow(""));
  if (spell.MinLevel > 0) menu.push_back(TextRow("Level " + std::to_string(spell.MinLevel)));
  if (spell.Cost > 0) menu.push_back(TextRow(std::to_string(spell.Cost) + " gold"));
  return menu;
}

Menu ResetPage() {
  Menu menu;
  menu.push_back(TextRow("Forget all"));
  menu.push_back(TextRow(""));
  for (const char* line : kResetText) menu.push_back(TextRow(line));
  menu.push_back(TextRow(""));
  menu.push_back(TextRow(""));
  // The last row is a link. Pressing it sends the reset request and closes the window at once,
  // with no further prompt.
  menu.push_back(new ZO_SmallMenuPoint(
      "", LinkLineDraw("Click here to reset your character"),
      [](bool pressed, int32_t, int32_t, ZO_NPC_InteractionWindow& w) {
        if (!pressed) return;
        SendRequest(w.Game, client_kind::kResetCharacter, ResetRequestPayload());
        w.Close();
      }));
  return menu;
}

void OpenSkillMaster(GameContext& game, uint32_t npc_ref, SkillMasterInfo master) {
  std::string title = master.Name;
  // The title is copied before master is moved into the page data. The callback restores the main
  // page and the main buttons when the window calls it.
  ZO_NPC_InteractionWindow* window = OpenInteractionWindow(
      game, std::move(title), npc_ref, std::move(master), [](ZO_NPC_InteractionWindow& w) {
        w.SetMenu(SkillMainPage(w), false);
        w.ShowMainButtons();
      });
  if (window != nullptr) window->SetMenu(SkillMainPage(*window), false);
}
