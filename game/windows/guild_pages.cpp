/*
 * Builds the guild master's pages inside the NPC interaction window and the input dialogs behind
 * each action. The main page's entries depend on whether the player is in a guild and on the
 * player's guild rank; lower rank numbers unlock more management entries. Each dialog checks typed
 * values locally and sends a request. Join, create, deposit and leave then close at once, while
 * management actions wait through AwaitManage and close their dialog only on success, returning
 * the window to its main page. Lookups wait through AwaitReply and show the answer's lines as a
 * menu. Callbacks reach the interaction window through WindowRef kill-check references checked
 * with Shown, because the player may close it while a dialog or request is pending.
 */
#include "game/windows/guild_pages.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "game/windows/await_reply.h"
#include "game/windows/menu_pages.h"
#include "library/number_utils.h"
#include "protocol/guild_messages.h"
#include "protocol/kinds.h"
#include "protocol/server_connection.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/overlays.h"
#include "world/inventory.h"
#include "world/picture_tables.h"
#include "world/world.h"

namespace {

using Menu = ZO_NPC_InteractionWindow::Menu;

constexpr int32_t kInformationIcon = 9, kAdministrationIcon = 10, kManagementIcon = 11;
constexpr int32_t kBankIcon = 12, kLookupIcon = 15, kJoinIcon = 13, kLeaveIcon = 14;
constexpr int32_t kRegisterIcon = 15, kModifyIcon = 16, kRankingIcon = 17, kRemoveIcon = 18;
constexpr int32_t kDisbandIcon = 19;
// These lengths cap what the input fields accept; the kMin and kMax values below are checked
// separately when OK is pressed.
constexpr int32_t kTagLength = 13, kNameLength = 13, kDescriptionLength = 250;
constexpr int32_t kAmountLength = 13, kMinMemberName = 4, kMaxMemberName = 15;
constexpr size_t kMinGuildName = 5, kMaxGuildNameTyped = 25;
constexpr size_t kMinDescription = 3, kMaxDescription = 250;
// The highest rank number that any form offers or accepts.
constexpr int32_t kLastRank = 12;
// The inventory is asked for its amount of this item when a deposit is checked.
constexpr int32_t kGoldItem = 0;

// Each of these texts has eleven lines, the first being the title, and is handed to TextPage along
// with the action its click runs.
const char* const kLeaveText[] = {"Leave guild",
                                  "",
                                  "You are about to leave the guild, and it is",
                                  "advised that you explain to your guild why",
                                  "you are leaving.",
                                  "",
                                  "After having left the guild, you may",
                                  "immediately join another one if you choose to.",
                                  "",
                                  "",
                                  ""};
const char* const kJoinText[] = {"Join guild",
                                 "",
                                 "Before you join a guild, you should carefully",
                                 "consider it. ",
                                 "Joining a guild is free for you, unless",
                                 "the guild wants you to pay a joining fee.",
                                 "A recruiter of the guild must be present who",
                                 "will be able to accept you into the guild,",
                                 "his/her name will be asked.",
                                 "",
                                 ""};
const char* const kRegisterText[] = {"Register a new guild",
                                     "",
                                     "In order to create a guild, you have to be in a",
                                     "party consisting of at least 7 players. All party",
                                     "members have to be guildless and they will",
                                     "automatically join your new guild without",
                                     "being charged. You will be the guild owner,",
                                     "which gives you full control over the guild.",
                                     "The registration fee is 25,000 Gold.",
                                     "",
                                     ""};
const char* const kRanksText[] = {"Change ranks",
                                  "",
                                  "You can only change the names of ranks",
                                  "that are lower than yours.",
                                  "",
                                  "All members that are assigned a new rank",
                                  "will automatically take the name.",
                                  "",
                                  "",
                                  "",
                                  ""};
const char* const kAssignText[] = {"Assign ranks",
                                   "",
                                   "You can only change the rank of a member",
                                   "that is ranked lower than you and you",
                                   "can't assign a rank higher than yours.",
                                   "Please consider carefully who you",
                                   "make a recruiter or leader.",
                                   "If you are the owner of the guild and you",
                                   "you assign this rank to another member you",
                                   "will automatically be ranked down to rank 02.",
                                   ""};
const char* const kRemoveText[] = {"Remove member",
                                   "",
                                   "You are about to remove a member from",
                                   "the guild. It is advised that you explain",
                                   "why you made this decision.",
                                   "",
                                   "After being kicked, the member will immediately",
                                   "be able to rejoin any guild, including this one.",
                                   "",
                                   "",
                                   ""};
const char* const kDisbandText[] = {"Disband guild",
                                    "",
                                    "You are about to disband your guild.",
                                    "All members will be removed from the",
                                    "guild and it will be destroyed; all",
                                    "remaining funds in the guild bank will be lost.",
                                    "The guild name and tag will be immediately",
                                    "free to be used by any new guild.",
                                    "All members may immediately rejoin",
                                    "another guild if they choose to.",
                                    ""};
const char* const kDepositText[] = {"Deposit to guild bank",
                                    "",
                                    "You may donate any amount of gold to",
                                    "your guild. Those funds are used for",
                                    "guild activities like recruiting new members.",
                                    "",
                                    "Please note that depositing is irreversible,",
                                    "it is impossible to take gold back out of",
                                    "the guild account.",
                                    "",
                                    ""};

const PlayerValues& Player(const GameContext& game) {
  return game.State.Player;
}

// Gives the length as int32_t so it can be compared with the int32_t name limits.
int32_t Length(const std::string& text) {
  return static_cast<int32_t>(text.size());
}

// Waits for the management answer of one code; the dialog that asked becomes modal again on
// a refusal (the handler gives it back), and `done` runs on success.
void AwaitManage(uint8_t code, std::function<void()> done) {
  auto* handler = new ZO_ModalHandler(
      [code, done = std::move(done)](ZO_ModalHandler* h, ServerMessage& message, uint8_t kind) {
        if (kind == kLostConnectionKind) {
          delete h;
          return;
        }
        if (kind != server_kind::kGuildManageResult) return;
        const std::optional<GuildManageResult> result = ReadGuildManageResult(*message.Payload);
        // Answers for another management code, or unreadable ones, are skipped and the handler
        // keeps waiting.
        if (!result || result->Code != code) return;
        // done is copied out first because deleting the handler destroys the lambda that holds it.
        const auto on_done = done;
        delete h;
        if (result->Result == 0) {
          on_done();
          return;
        }
        struct Refusal {
          uint8_t Code, Result;
          const char* Title;
          const char* Text;
        };
        // Refusals are looked up by the pair of code and result; for example, code 2 with result 4
        // shows "Character not found". Any pair not in the table gets the generic notice below.
        static constexpr Refusal kRefusals[] = {
            {0, 1, "Operation failed", "You can't change the guild description."},
            {1, 1, "Operation failed", "You can't change the member rankings."},
            {2, 1, "Permission denied",
             "Your rank doesn't allow you to\nchange the rank of this member."},
            {2, 2, "Permission denied", "Your rank doesn't allow you to\ngive someone this rank."},
            {2, 3, "Operation failed", "You can't change the rank of this member."},
            {2, 4, "Character not found", "That player is not a member of this guild."},
            {3, 1, "Permission denied", "Your rank doesn't allow you to\nremove this member."},
            {3, 2, "Operation failed", "You can't remove this member."},
            {3, 3, "Character not found", "That player is not a member of this guild."},
            {4, 1, "Operation failed", "You can't disband the guild."},
        };
        for (const Refusal& r : kRefusals) {
          if (r.Code == result->Code && r.Result == result->Result) {
            ShowNotice(r.Text, r.Title);
            return;
          }
        }
        ShowNotice("The guild master could not do that.", "Operation failed");
      });
  handler->SetFocus();
}

void SendManage(GameContext& game, const GuildManageRequest& request, std::function<void()> done) {
  std::unique_ptr<TBitStream> payload = GuildManageRequestPayload(request);
  // Without a payload nothing is sent and no handler waits, so done never runs.
  if (!payload) return;
  game.Connection.SendMessage(client_kind::kGuildManage, std::move(payload));
  AwaitManage(request.Code, std::move(done));
}

// Back to the main page of the window, if it is still open.
void MainPageOf(const WindowRef& window) {
  if (ZO_NPC_InteractionWindow* w = Shown(window)) w->GoBack();
}

// members chooses between the member list and the guild details, through the first field of the
// lookup payload and the box's second line.
void OpenLookupBox(ZO_NPC_InteractionWindow& window, bool members) {
  GameContext& game = window.Game;
  const WindowRef shown = std::make_shared<ZO_KillCheckRef>(&window);
  new ZO_InputBox(
      "Enter the guild tag", members ? "to view the guild members:" : "to view the guild details:",
      [&game, shown, members](ZO_Button* ok) {
        auto* box = DialogOf<ZO_InputBox>(ok);
        if (box == nullptr) return;
        // CheckGuildTag shows its own notice on bad input, so a failure here only returns and
        // leaves the box open.
        const std::optional<std::string> tag = CheckGuildTag(box->Field->Text);
        if (!tag) return;
        SendRequest(game, client_kind::kGuildLookup, GuildLookupPayload({members, *tag}));
        const auto box_ref = std::make_shared<ZO_KillCheckRef>(box);
        AwaitReply(server_kind::kGuildLookupResult, [shown, box_ref](ServerMessage& message) {
          const std::optional<GuildLookupResult> result = ReadGuildLookupResult(*message.Payload);
          if (!result) return;
          switch (result->Code) {
            // Success closes the box and shows each returned line as an inert menu point, with the
            // page buttons for moving through them.
            case 0: {
              delete box_ref->Get();
              ZO_NPC_InteractionWindow* w = Shown(shown);
              if (w == nullptr) return;
              Menu menu;
              for (const std::string& line : result->Lines) {
                menu.push_back(new ZO_SmallMenuPoint(line, nullptr, nullptr));
              }
              w->SetMenu(std::move(menu), true);
              w->ShowPageButtons();
              return;
            }
            // Any failure code keeps the box open behind its notice so another tag can be tried.
            case 1:
              ShowNotice("This guild does not exist.", "Guild doesn't exist");
              return;
            case 2:
              ShowNotice("You don't have permission to view\nany details of this guild.",
                         "Not permitted");
              return;
            default:
              ShowNotice("You can't view the details of this guild.", "Not permitted");
              return;
          }
        });
      },
      &window, kAllowLower | kAllowUpper, kTagLength);
}

void OpenJoinForm(ZO_NPC_InteractionWindow& window) {
  // The form is not offered to a player who is already in a guild.
  if (Player(window.Game).InGuild) return;
  GameContext& game = window.Game;
  const WindowRef shown = std::make_shared<ZO_KillCheckRef>(&window);
  new ZO_MultipleInputBox(
      "Join a guild",
      "Enter the name of the player who will recruit you:", {"Guild tag:", "Recruiter:"},
      [&game, shown](ZO_Button* ok) {
        auto* form = DialogOf<ZO_MultipleInputBox>(ok);
        if (form == nullptr) return;
        const std::optional<std::string> tag = CheckGuildTag(form->Fields[0]->Text);
        if (!tag) return;
        const std::string recruiter = form->Fields[1]->Text;
        // The recruiter name must be 4 to 15 characters long; the tag has already been uppercased
        // and checked.
        if (Length(recruiter) < kMinMemberName || Length(recruiter) > kMaxMemberName) {
          ShowNotice("Invalid character name.", "Invalid name");
          return;
        }
        GuildMembershipRequest request;
        request.Code = guild_membership::kJoin;
        request.Tag = *tag;
        request.Recruiter = recruiter;
        // The join request is not answered here: after sending, the form closes and the
        // interaction window closes at once.
        SendRequest(game, client_kind::kGuildMembership, GuildMembershipRequestPayload(request));
        // Deleting the form deletes this callback: what follows uses only locals.
        const WindowRef window = shown;
        delete form;
        if (ZO_NPC_InteractionWindow* w = Shown(window)) w->Close();
      },
      0);
}

void OpenCreateForm(ZO_NPC_InteractionWindow& window) {
  // As with joining, the create form is not offered to a player who is already in a guild.
  if (Player(window.Game).InGuild) return;
  GameContext& game = window.Game;
  const WindowRef shown = std::make_shared<ZO_KillCheckRef>(&window);
  auto* form = new ZO_MultipleInputBox(
      "Create a guild",
      "Please fill out the following form:", {"Guild tag:", "Guild name:", "Description:"},
      [&game, shown](ZO_Button* ok) {
        auto* form = DialogOf<ZO_MultipleInputBox>(ok);
        if (form == nullptr) return;
        const std::optional<std::string> tag = CheckGuildTag(form->Fields[0]->Text);
        if (!tag) return;
        const std::string name = form->Fields[1]->Text;
        // The guild name is checked by byte count, 5 to 25; the description is passed on without a
        // local length check.
        if (name.size() < kMinGuildName || name.size() > kMaxGuildNameTyped) {
          ShowNotice("A guild name must contain of\n5-25 characters.", "Invalid name");
          return;
        }
        GuildMembershipRequest request;
        request.Code = guild_membership::kCreate;
        request.Tag = *tag;
        request.Name = name;
        request.Description = form->Fields[2]->Text;
        SendRequest(game, client_kind::kGuildMembership, GuildMembershipRequestPayload(request));
        // Deleting the form deletes this callback: what follows uses only locals.
        const WindowRef window = shown;
        delete form;
        if (ZO_NPC_InteractionWindow* w = Shown(window)) w->Close();
      },
      0);
  // The field limits are set after construction: the tag takes only capitals, at most 3; the name
  // takes letters and spaces; the description takes anything, up to 250, and scrolls.
  form->Fields[0]->Allowed = kAllowUpper;
  form->Fields[0]->MaxLength = 3;
  form->Fields[1]->Allowed = kAllowLower | kAllowUpper | kAllowSpace;
  form->Fields[1]->MaxLength = static_cast<int32_t>(kMaxGuildNameTyped);
  form->Fields[2]->Allowed = kAllowAll;
  form->Fields[2]->MaxLength = kDescriptionLength;
  form->Fields[2]->ScrollText = true;
}

void OpenDescriptionBox(ZO_NPC_InteractionWindow& window) {
  GameContext& game = window.Game;
  const WindowRef shown = std::make_shared<ZO_KillCheckRef>(&window);
  auto* box = new ZO_InputBox(
      "Enter the new guild description:", "",
      [&game, shown](ZO_Button* ok) {
        auto* box = DialogOf<ZO_InputBox>(ok);
        if (box == nullptr) return;
        const std::string& text = box->Field->Text;
        // The description must be 3 to 250 characters; otherwise the box stays open behind the
        // notice.
        if (text.size() < kMinDescription || text.size() > kMaxDescription) {
          ShowNotice("The length of the description must\nbe between 3 and 250 characters.",
                     "Invalid description");
          return;
        }
        GuildManageRequest request;
        request.Code = guild_manage::kDescription;
        request.Description = text;
        const auto box_ref = std::make_shared<ZO_KillCheckRef>(box);
        // The box closes and the window returns to its main page only after the server accepts the
        // change; a refusal leaves the box open.
        SendManage(game, request, [shown, box_ref] {
          delete box_ref->Get();
          MainPageOf(shown);
        });
      },
      &window, kAllowAll, kDescriptionLength);
  box->Field->ScrollText = true;
}

void OpenRankNamesForm(ZO_NPC_InteractionWindow& window) {
  GameContext& game = window.Game;
  // Ranks with no givable rank, 5 and above, get no form.
  const std::optional<int32_t> first = FirstGivableRank(Player(game).GuildRank);
  if (!first) return;
  std::vector<std::string> captions;
  // One field per rank from the first givable one up to 12, with zero-padded captions. For
  // example, own rank 2 gives first rank 5 and eight fields, "Rank 05:" to "Rank 12:".
  for (int32_t rank = *first; rank <= kLastRank; ++rank) {
    captions.push_back(std::string("Rank ") + (rank < 10 ? "0" : "") + std::to_string(rank) + ":");
  }
  const WindowRef shown = std::make_shared<ZO_KillCheckRef>(&window);
  auto* form = new ZO_MultipleInputBox(
      "Change rank names", "Enter the new guild ranks:", captions,
      [&game, shown](ZO_Button* ok) {
        auto* form = DialogOf<ZO_MultipleInputBox>(ok);
        if (form == nullptr) return;
        GuildManageRequest request;
        request.Code = guild_manage::kRankNames;
        // Every field's text is sent in caption order, empty ones included.
        for (const ZO_Edit* field : form->Fields) request.RankNames.push_back(field->Text);
        const auto form_ref = std::make_shared<ZO_KillCheckRef>(form);
        SendManage(game, request, [shown, form_ref] {
          delete form_ref->Get();
          MainPageOf(shown);
        });
      },
      0);
  for (ZO_Edit* field : form->Fields)
    field->Allowed = kAllowLower | kAllowUpper | kAllowDigits | kAllowSpace;
}

void OpenAssignForm(ZO_NPC_InteractionWindow& window) {
  GameContext& game = window.Game;
  const std::optional<int32_t> first = FirstGivableRank(Player(game).GuildRank);
  if (!first) return;
  const WindowRef shown = std::make_shared<ZO_KillCheckRef>(&window);
  const int32_t lowest = *first;
  auto* form = new ZO_MultipleInputBox(
      "Assign rank", "Enter the member and the new rank (" + std::to_string(lowest) + "-12):",
      {"Member name:", "New rank:"},
      [&game, shown, lowest](ZO_Button* ok) {
        auto* form = DialogOf<ZO_MultipleInputBox>(ok);
        if (form == nullptr) return;
        const std::string member = form->Fields[0]->Text;
        const std::optional<uint32_t> rank = ParseTypedAmount(form->Fields[1]->Text);
        // The name must be 4 to 15 characters long and the rank between lowest and 12. For
        // example, own rank 1 gives lowest 3, so typing 2 or 13 is refused and 3 is accepted. The
        // int64_t cast compares the unsigned parsed rank with the signed bound without wrapping.
        if (Length(member) < kMinMemberName || Length(member) > kMaxMemberName || !rank ||
            static_cast<int64_t>(*rank) < lowest || *rank > static_cast<uint32_t>(kLastRank)) {
          ShowNotice("Invalid character name or rank.", "Invalid name or rank");
          return;
        }
        GuildManageRequest request;
        request.Code = guild_manage::kAssign;
        request.Member = member;
        request.Rank = static_cast<uint8_t>(*rank);
        const auto form_ref = std::make_shared<ZO_KillCheckRef>(form);
        SendManage(game, request, [shown, form_ref] {
          delete form_ref->Get();
          MainPageOf(shown);
        });
      },
      0);
  // Only digits can be typed for the rank.
  form->Fields[1]->Allowed = kAllowDigits;
}

void OpenRemoveBox(ZO_NPC_InteractionWindow& window) {
  GameContext& game = window.Game;
  const WindowRef shown = std::make_shared<ZO_KillCheckRef>(&window);
  new ZO_InputBox(
      "Enter the name of the member that", "is to be removed:",
      [&game, shown](ZO_Button* ok) {
        auto* box = DialogOf<ZO_InputBox>(ok);
        if (box == nullptr) return;
        const std::string member = box->Field->Text;
        // The name is checked for 4 to 15 characters, though the field itself stops at
        // kNameLength.
        if (Length(member) < kMinMemberName || Length(member) > kMaxMemberName) {
          ShowNotice("Invalid character name.", "Invalid name");
          return;
        }
        GuildManageRequest request;
        request.Code = guild_manage::kRemove;
        request.Member = member;
        const auto box_ref = std::make_shared<ZO_KillCheckRef>(box);
        SendManage(game, request, [shown, box_ref] {
          delete box_ref->Get();
          MainPageOf(shown);
        });
      },
      &window, kAllowLower | kAllowUpper, kNameLength);
}

void OpenDepositBox(ZO_NPC_InteractionWindow& window) {
  GameContext& game = window.Game;
  const WindowRef shown = std::make_shared<ZO_KillCheckRef>(&window);
  new ZO_InputBox(
      "Enter the amount of gold", "you want to deposit:",
      [&game, shown](ZO_Button* ok) {
        auto* box = DialogOf<ZO_InputBox>(ok);
        if (box == nullptr) return;
        const std::optional<uint32_t> gold = ParseTypedAmount(box->Field->Text);
        // A missing or zero amount is refused, as is any amount above the gold the player holds.
        if (!gold || *gold == 0) {
          ShowNotice("Invalid amount of gold.", "Invalid data");
          return;
        }
        if (*gold > game.State.Inventory.AmountOf(kGoldItem)) {
          ShowNotice("You don't have that much gold.", "Not enough gold");
          return;
        }
        // The deposit is not answered here; the box is deleted last because deleting it destroys
        // this callback.
        SendRequest(game, client_kind::kGuildDeposit, GuildDepositPayload(*gold));
        MainPageOf(shown);
        delete box;
      },
      &window, kAllowDigits, kAmountLength);
}

void Disband(ZO_NPC_InteractionWindow& window) {
  GuildManageRequest request;
  request.Code = guild_manage::kDisband;
  const WindowRef shown = std::make_shared<ZO_KillCheckRef>(&window);
  // Only after the server accepts does the interaction window close; a refusal shows its notice
  // and leaves the window open.
  SendManage(window.Game, request, [shown] {
    if (ZO_NPC_InteractionWindow* w = Shown(shown)) w->Close();
  });
}

}  // namespace

// Maps the player's own rank to the lowest rank number they may hand out or rename: 0 gives 1, 1
// gives 3, 2 gives 5, and 3 or 4 give 8. Any other rank gives none.
std::optional<int32_t> FirstGivableRank(uint32_t own_rank) {
  switch (own_rank) {
    case 0:
      return 1;
    case 1:
      return 3;
    case 2:
      return 5;
    case 3:
    case 4:
      return 8;
    default:
      return std::nullopt;
  }
}

std::optional<std::string> CheckGuildTag(std::string_view typed) {
  std::string tag;
  // Each byte is uppercased before the checks, so "ab" becomes "AB", while "ab1" becomes "AB1" and
  // fails the letter check.
  for (char c : typed) tag += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Length comes first, so a tag that is both too long and has symbols shows only the length
  // notice.
  if (tag.size() < 2 || tag.size() > 3) {
    ShowNotice("A guild tag must consist of\n2 or 3 characters.", "Invalid guild tag");
    return std::nullopt;
  }
  if (!std::all_of(tag.begin(), tag.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
    ShowNotice("A guild tag may not contain\nany special characters.", "Invalid guild tag");
    return std::nullopt;
  }
  return tag;
}

Menu GuildMainPage(ZO_NPC_InteractionWindow& window) {
  const GameContext& game = window.Game;
  const PlayerValues& player = Player(game);
  Menu menu;
  menu.push_back(PagePoint(
      game, kInformationIcon, "Information", "Learn more about a guild",
      [](ZO_NPC_InteractionWindow& w) { return GuildInformationPage(w.Game); }, false));
  menu.push_back(PagePoint(
      game, kAdministrationIcon, "Administration", "Join, leave, register",
      [](ZO_NPC_InteractionWindow& w) { return GuildAdministrationPage(w.Game); }, false));
  // Management appears only for guild members of rank 4 or lower, and Bank Account for any guild
  // member.
  if (player.InGuild && player.GuildRank <= 4) {
    menu.push_back(PagePoint(
        game, kManagementIcon, "Management", "Modify, ranking, disband",
        [](ZO_NPC_InteractionWindow& w) { return GuildManagementPage(w.Game); }, false));
  }
  if (player.InGuild) {
    menu.push_back(PagePoint(
        game, kBankIcon, "Bank Account", "Deposit to guild account",
        [](ZO_NPC_InteractionWindow&) {
          return TextPage(kDepositText, "Click here to donate to the guild", OpenDepositBox);
        },
        true));
  }
  return menu;
}

Menu GuildInformationPage(const GameContext& game) {
  Menu menu;
  // Both lookup entries share one icon and act only on the press, opening the same box with a
  // different members flag.
  menu.push_back(new ZO_SymbolMenuPoint(
      MenuIcon(game, kLookupIcon), "Guild lookup", "View guild details", nullptr,
      [](bool pressed, int32_t, int32_t, ZO_NPC_InteractionWindow& w) {
        if (pressed) OpenLookupBox(w, false);
      }));
  menu.push_back(new ZO_SymbolMenuPoint(
      MenuIcon(game, kLookupIcon), "Member list", "View guild members", nullptr,
      [](bool pressed, int32_t, int32_t, ZO_NPC_InteractionWindow& w) {
        if (pressed) OpenLookupBox(w, true);
      }));
  return menu;
}

Menu GuildAdministrationPage(const GameContext& game) {
  const bool in_guild = Player(game).InGuild;
  Menu menu;
  // Outside a guild the page offers Join and Register; inside one it offers only Leave.
  if (!in_guild) {
    menu.push_back(PagePoint(
        game, kJoinIcon, "Join guild", "Join an existing guild",
        [](ZO_NPC_InteractionWindow&) {
          return TextPage(kJoinText, "Click here to join a guild", OpenJoinForm);
        },
        true));
  } else {
    menu.push_back(PagePoint(
        game, kLeaveIcon, "Leave guild", "Leave your current guild",
        [](ZO_NPC_InteractionWindow&) {
          return TextPage(kLeaveText, "Click here to leave the guild",
                          [](ZO_NPC_InteractionWindow& w) {
                            // Leaving is sent without waiting for an answer, and the window closes
                            // at once.
                            GuildMembershipRequest leave;
                            leave.Code = guild_membership::kLeave;
                            SendRequest(w.Game, client_kind::kGuildMembership,
                                        GuildMembershipRequestPayload(leave));
                            w.Close();
                          });
        },
        true));
  }
  if (!in_guild) {
    menu.push_back(PagePoint(
        game, kRegisterIcon, "Register guild", "Create your own guild",
        [](ZO_NPC_InteractionWindow&) {
          return TextPage(kRegisterText, "Click here to create a guild", OpenCreateForm);
        },
        true));
  }
  return menu;
}

Menu GuildManagementPage(const GameContext& game) {
  const uint32_t rank = Player(game).GuildRank;
  Menu menu;
  // Each entry has its own rank limit: rank 0 gets all five entries, 1 gets four (no Disband), 2
  // gets both Ranking entries and Remove, 3 gets assignment and Remove, and 4 gets assignment
  // only.
  if (rank <= 1) {
    menu.push_back(ActionPoint(game, kModifyIcon, "Modify guild", "Change your guild details",
                               OpenDescriptionBox));
  }
  if (rank <= 2) {
    menu.push_back(PagePoint(
        game, kRankingIcon, "Ranking", "Manage member rankings",
        [](ZO_NPC_InteractionWindow&) {
          return TextPage(kRanksText, "Click here to change the ranks", OpenRankNamesForm);
        },
        true));
  }
  if (rank <= 4) {
    menu.push_back(PagePoint(
        game, kRankingIcon, "Ranking", "Assign rank to member",
        [](ZO_NPC_InteractionWindow&) {
          return TextPage(kAssignText, "Click here to assign a rank to a member", OpenAssignForm);
        },
        true));
  }
  if (rank <= 3) {
    menu.push_back(PagePoint(
        game, kRemoveIcon, "Remove member", "Remove a member from the guild",
        [](ZO_NPC_InteractionWindow&) {
          return TextPage(kRemoveText, "Click here to remove a member", OpenRemoveBox);
        },
        true));
  }
  if (rank == 0) {
    menu.push_back(PagePoint(
        game, kDisbandIcon, "Disband", "Disband your guild",
        [](ZO_NPC_InteractionWindow&) {
          return TextPage(kDisbandText, "Click here to disband the guild", Disband);
        },
        true));
  }
  return menu;
}

void OpenGuildMaster(GameContext& game, uint32_t npc_ref, std::string title) {
  // The callback rebuilds the main page from the current player values and shows the main buttons
  // each time it runs.
  ZO_NPC_InteractionWindow* window = OpenInteractionWindow(
      game, std::move(title), npc_ref, std::monostate{}, [](ZO_NPC_InteractionWindow& w) {
        w.SetMenu(GuildMainPage(w), false);
        w.ShowMainButtons();
      });
  // The main page is set directly as well whenever a window is returned.
  if (window != nullptr) window->SetMenu(GuildMainPage(*window), false);
}
