/*
 * A world of two maps for server tests: a 40 x 12 meadow, all walkable, and a cellar, with calm
 * options under which neither side misses and nobody wanders, plus helpers that bring a client
 * into the game, send its requests and move the test's clock. Eyes mirrors one client: every
 * server message it is handed is decoded into a line "kind words", and object appearances and
 * disappearances grow and shrink its awareness list, so each later message is read with the widths
 * that list gives at that moment. Decoding runs down a chain of readers by message kind, ending in
 * ReadQuests. Look flushes the requests of every client Join registered before draining one, so
 * the order of replies across clients is fixed.
 */
#pragma once

// A meadow to live in: map 1 (40 x 12, all walkable, start (1, 1), an exit at (0, 6) to the
// cellar, map 2, 6 x 6), NPCs placed by each test, a clock the test moves, and each client's
// awareness list mirrored as the client keeps it: every object message is read with the
// widths of the mirror at that moment and written down as a line of text.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "protocol/action_requests.h"
#include "protocol/barber_messages.h"
#include "protocol/character_services.h"
#include "protocol/chat_messages.h"
#include "protocol/container_messages.h"
#include "protocol/guild_messages.h"
#include "protocol/item_messages.h"
#include "protocol/list_messages.h"
#include "protocol/mail_messages.h"
#include "protocol/market_messages.h"
#include "protocol/npc_interaction.h"
#include "protocol/object_messages.h"
#include "protocol/online_list_messages.h"
#include "protocol/party_messages.h"
#include "protocol/pet_messages.h"
#include "protocol/quest_messages.h"
#include "protocol/spell_messages.h"
#include "protocol/status_messages.h"
#include "protocol/trade_messages.h"
#include "tests/server/world_fixture.h"
#include "ui/list_box.h"

// Map numbers for the meadow and the cellar that Meadow builds.
inline constexpr uint16_t kMeadow = 1;
inline constexpr uint16_t kCellar = 2;
// NPC types keyed in Calm's monster table and used in tests' spawns.
inline constexpr uint8_t kRat = 0;
inline constexpr uint8_t kWolf = 12;
inline constexpr uint8_t kMayor = 150;

// A client's view: its awareness list and what it was told, one line per message.
struct Eyes {
  // One object the client knows of; its index in List is the object number the server uses for it.
  struct Entry {
    std::string Name;  // "Tomas", "npc 3" or "item 0"
    bool Npc = false;
    int32_t X = 0, Y = 0;
    CharacterLook Look;  // a PC's
  };
  // Ordered as the client keeps it: appended on appearance, erased on disappearance, so later
  // entries shift down.
  std::vector<Entry> List;
  // The meadow's size, used as the map widths in Widths; nothing in Read changes them.
  uint32_t MapWidth = 40, MapHeight = 12;
  // Width of NPC ids in object messages; 0 until a kNpcIdWidth message sets it.
  int32_t NpcBits = 0;
  // Every line taken so far; Take returns only the tail it added.
  std::vector<std::string> Lines;
  // The party and the friend and ignore lists as the client keeps them, to read the messages
  // whose length follows them.
  std::vector<uint32_t> PartyIds;
  // Set by kPartyJoined; when a member-left message names it, the whole party list is cleared.
  uint32_t OwnMemberId = 0;
  // Per list number, the names last received in a kListContents message; kListStates reads one
  // flag per stored name.
  std::map<uint8_t, std::vector<std::string>> NameLists;

  // Computed on each call, so a message is decoded with the list size as it stands right after the
  // messages before it.
  ProtocolWidths Widths() const {
    return {static_cast<uint32_t>(List.size()), MapWidth, MapHeight, NpcBits};
  }
  std::string NameOf(uint32_t oid) const {
    // An oid outside the list yields a "bad oid" name instead of a failed access, so a wrong
    // mirror shows in the lines.
    return oid < List.size() ? List[oid].Name : "bad oid " + std::to_string(oid);
  }
  // Object numbers offset by one, 0 meaning the client's own character: oid1 3 names List[2].
  std::string NameOf1(uint32_t oid1) const { return oid1 == 0 ? "me" : NameOf(oid1 - 1); }

  // Reads each message as the client would and notes it; returns the new lines.
  std::vector<std::string> Take(const std::vector<Received>& messages) {
    const size_t first = Lines.size();
    for (const Received& m : messages) Lines.push_back(Read(m.Type, *m.Payload));
    return {Lines.begin() + static_cast<std::ptrdiff_t>(first), Lines.end()};
  }

  // Handles objects, vitals, chat, items, equipment, NPC services, containers and skills; every
  // other kind is passed down the chain. A failed read gives "unreadable" and leaves the mirror as
  // it was.
  std::string Read(uint8_t type, TBitStream& p) {
    const std::string k = std::to_string(type) + " ";
    switch (type) {
      case server_kind::kObjectAppears: {
        const auto o = ReadObjectAppears(p, Widths());
        if (!o) return k + "unreadable";
        Entry e;
        std::string tag;
        if (const auto* pc = std::get_if<PcAppears>(&*o)) {
          e = {pc->Name, false, pc->X, pc->Y, pc->Look};
          // A PC's tag is shown in brackets only when it is not empty.
          if (!pc->Tag.empty()) tag = " [" + pc->Tag + "]";
        } else if (const auto* npc = std::get_if<NpcAppears>(&*o)) {
          e = {"npc " + std::to_string(npc->NpcId), true, npc->X, npc->Y, {}};
        } else {
          // Anything that is neither a PC nor an NPC is read as an item.
          const auto& item = std::get<ItemAppears>(*o);
          e = {"item " + std::to_string(item.Type), false, item.X, item.Y, {}};
        }
        // The new object's oid is the old list size: with three entries it becomes oid 3.
        List.push_back(e);
        return k + e.Name + tag + " at " + std::to_string(e.X) + "," + std::to_string(e.Y);
      }
      case server_kind::kObjectDisappears: {
        const auto oid = ReadObjectNumber(p, Widths());
        if (!oid || *oid >= List.size()) return k + "bad oid";
        const std::string name = List[*oid].Name;
        // Erasing shifts every later oid down by one: removing oid 1 from [A, B, C] makes C oid 1.
        List.erase(List.begin() + *oid);
        return k + name;
      }
      case server_kind::kObjectWalks: {
        const auto w = ReadObjectWalks(p, Widths());
        if (!w || w->Oid >= List.size()) return k + "bad oid";
        Entry& e = List[w->Oid];
        if (w->Relative) {
          // The client's codes: 1 -Y, 2 +Y, 0 +X for a PC and -X for an NPC, 3 the reverse.
          const int32_t pc = e.Npc ? -1 : 1;
          if (w->Code == 0) e.X += pc;
          if (w->Code == 3) e.X -= pc;
          if (w->Code == 1) e.Y -= 1;
          if (w->Code == 2) e.Y += 1;
        } else {
          // A jump carries the new position outright.
          e.X = w->X;
          e.Y = w->Y;
        }
        return k + e.Name + (w->Relative ? " steps to " : " jumps to ") + std::to_string(e.X) +
               "," + std::to_string(e.Y) + " facing " + std::to_string(w->Code + 1);
      }
      case server_kind::kObjectSpeaks: {
        const auto s = ReadObjectSpeaks(p, Widths());
        return s ? k + NameOf(s->Oid) + ": " + s->Text : k + "unreadable";
      }
      case server_kind::kObjectAttacks: {
        const auto oid = ReadObjectNumber(p, Widths());
        return oid ? k + NameOf(*oid) + " attacks" : k + "unreadable";
      }
      case server_kind::kHpChanges: {
        const auto h = ReadHpChange(p, Widths());
        // The value is printed as sent, so a heal reads as a negative loss such as "loses -30".
        return h ? k + NameOf1(h->Oid1) + " loses " + std::to_string(h->Value) + ", " +
                       std::to_string(h->Percent)
                 : k + "unreadable";
      }
      case server_kind::kSitOrStand: {
        const auto s = ReadSitOrStand(p, Widths());
        return s ? k + NameOf1(s->Oid1) + " state " + std::to_string(s->State) : k + "unreadable";
      }
      case server_kind::kEmote: {
        const auto e = ReadEmoteShown(p, Widths());
        return e ? k + NameOf1(e->Oid1) + " emote " + std::to_string(e->Emote) : k + "unreadable";
      }
      case server_kind::kSpellEffect: {
        const auto e = ReadSpellEffectShown(p, Widths());
        return e ? k + NameOf1(e->Oid1) + " effect " + std::to_string(e->Effect) : k + "unreadable";
      }
      case server_kind::kTpChanges: {
        const auto t = ReadTpChange(p, Widths());
        if (!t) return k + "unreadable";
        // A negative value is a gain printed without its sign (-15 reads "regains 15"); any other
        // value is "spends".
        return k + NameOf1(t->Oid1) + (t->Value < 0 ? " regains " : " spends ") +
               std::to_string(t->Value < 0 ? -t->Value : t->Value);
      }
      case server_kind::kStatRaiseResult: {
        const auto r = ReadStatRaiseResult(p);
        if (!r) return k + "unreadable";
        // Only the raised code names the stat; every other code is printed as a refusal.
        return r->Code == kStatRaised ? k + "raised " + std::to_string(r->Stat)
                                      : k + "refused " + std::to_string(r->Code);
      }
      case server_kind::kExperienceGained: {
        const auto amount = ReadExperienceGained(p);
        return amount ? k + std::to_string(*amount) : k + "unreadable";
      }
      case server_kind::kVitals: {
        const auto v = ReadVitals(p);
        return v ? k + "hp " + std::to_string(v->Hp) + "/" + std::to_string(v->HpMax)
                 : k + "unreadable";
      }
      case server_kind::kNpcIdWidth: {
        const auto bits = ReadNpcIdWidth(p);
        // An unreadable message keeps the old width; the line shows the width in force either way.
        if (bits) NpcBits = *bits;
        return k + std::to_string(NpcBits);
      }
      case server_kind::kPrivateMessage: {
        const auto m = ReadPrivateMessage(p);
        return m ? k + m->Sender + ": " + m->Text : k + "unreadable";
      }
      case server_kind::kChannelMessage: {
        const auto m = ReadChannelMessage(p);
        return m ? k + std::to_string(m->Channel) + " " + m->Sender + ": " + m->Text
                 : k + "unreadable";
      }
      case server_kind::kPrivateMessageUndelivered: {
        const auto m = ReadUndeliveredMessage(p);
        return m ? k + m->Partner + " code " + std::to_string(m->Code) : k + "unreadable";
      }
      case server_kind::kServerText: {
        const auto text = ReadInformationText(p);
        return text ? k + *text : k + "unreadable";
      }
      case server_kind::kWarning: {
        const auto code = ReadWarning(p);
        return code ? k + std::to_string(*code) : k + "unreadable";
      }
      case server_kind::kDropped:
      case server_kind::kPickedUp:
      case server_kind::kJunked:
      case server_kind::kItemsAdded:
      case server_kind::kItemsRemoved: {
        // Indexed by type - kDropped, which takes dropped, picked up and junked to be consecutive
        // kinds in that order; added and removed are the two kinds above them.
        static constexpr const char* kWhat[] = {"dropped", "picked up", "junked"};
        const auto items = ReadItemAmount(p);
        if (!items) return k + "unreadable";
        const std::string what = type <= server_kind::kJunked ? kWhat[type - server_kind::kDropped]
                                 : type == server_kind::kItemsAdded ? "added"
                                                                    : "removed";
        return k + what + " " + std::to_string(items->Type) + " x" + std::to_string(items->Amount);
      }
      case server_kind::kDropRefused: {
        const auto code = ReadDropRefusal(p);
        return code ? k + "refused " + std::to_string(*code) : k + "unreadable";
      }
      case server_kind::kPickUpRefused: {
        const auto r = ReadPickUpRefusal(p, Widths());
        if (!r) return k + "unreadable";
        // Every code but the protected one is printed as a number.
        if (r->Code != kPickUpProtected) return k + "refused " + std::to_string(r->Code);
        // Owner1 is the owner's oid plus one, 0 meaning nobody: Owner1 1 names List[0].
        return k + "protected by " + (r->Owner1 == 0 ? "nobody" : NameOf(r->Owner1 - 1));
      }
      case server_kind::kEquipped: {
        const auto e = ReadEquipped(p);
        return e ? k + "equipped " + std::to_string(e->Type) + " in " + std::to_string(e->Slot)
                 : k + "unreadable";
      }
      case server_kind::kUnequipped: {
        const auto e = ReadUnequipped(p);
        return e ? k + "unequipped " + std::to_string(e->Type) + " from " +
                       std::to_string(e->Slot) + (e->BackToInventory ? "" : " gone")
                 : k + "unreadable";
      }
      case server_kind::kEquipRefused:
      case server_kind::kUnequipRefused: {
        const auto code = ReadEquipmentRefusal(p);
        return code ? k + "refused " + std::to_string(*code) : k + "unreadable";
      }
      case server_kind::kDropNotice: {
        const auto n = ReadDropNotice(p);
        if (!n) return k + "unreadable";
        return k + std::to_string(n->Type) + " x" + std::to_string(n->Amount) +
               (n->ByNpc ? " by an npc" : " by a player") + (n->Sound ? ", sound" : "") +
               (n->OwnDrop ? ", own" : "");
      }
      case server_kind::kCharacterInfo: {
        const auto info = ReadCharacterInfo(p);
        if (!info) return k + "unreadable";
        std::string line = k + info->Name + " gender " + std::to_string(info->Gender);
        for (const std::string& text : info->Texts) line += " | " + text;
        // Empty slots are skipped and each filled slot is shown with its index.
        for (size_t slot = 0; slot < info->Slots.size(); ++slot) {
          if (info->Slots[slot] != kNoneItem) {
            line += " | slot " + std::to_string(slot) + ": " + std::to_string(info->Slots[slot]);
          }
        }
        return line;
      }
      case server_kind::kPlacement: {
        const auto placement = ReadPlacement(p);
        return placement ? k + std::to_string(placement->Map) + " at " +
                               std::to_string(placement->X) + "," + std::to_string(placement->Y)
                         : k + "unreadable";
      }
      case server_kind::kNpcInteraction: {
        const auto i = ReadNpcInteraction(p);
        if (!i) return k + "unreadable";
        // A shop takes precedence over skills, and an interaction with neither is shown as a
        // service number with any title.
        if (i->Shop) return k + "shop " + i->Shop->Name + " of npc " + std::to_string(i->NpcRef);
        if (i->Skills) {
          return k + "skills " + i->Skills->Name + " of npc " + std::to_string(i->NpcRef);
        }
        return k + "service " + std::to_string(i->Service) +
               (i->Title.empty() ? "" : " " + i->Title);
      }
      case server_kind::kShopBuyResult:
      case server_kind::kShopSellResult: {
        // Both results are read into the same shape and printed alike, differing only in the verb.
        const bool buy = type == server_kind::kShopBuyResult;
        const auto r = buy ? ReadBuyResult(p) : ReadSellResult(p);
        if (!r) return k + "unreadable";
        return k + (buy ? "bought " : "sold ") + std::to_string(r->Type) + " x" +
               std::to_string(r->Amount) + " for " + std::to_string(r->Gold) + " code " +
               std::to_string(r->Code);
      }
      case server_kind::kCraftResult: {
        const auto r = ReadCraftResult(p);
        return r ? k + "crafted " + std::to_string(r->Type) + " code " + std::to_string(r->Code)
                 : k + "unreadable";
      }
      case server_kind::kLockerOpened: {
        const auto l = ReadLockerContents(p);
        return l ? k + "locker of " + std::to_string(l->Capacity) + Stacks(l->Stacks)
                 : k + "unreadable";
      }
      case server_kind::kChestOpened:
      case server_kind::kChestChanged: {
        const auto c = ReadChestContents(p);
        return c ? k + "chest " + std::to_string(c->Container) + Stacks(c->Stacks)
                 : k + "unreadable";
      }
      case server_kind::kLockerChanged: {
        const auto code = ReadContainerCode(p);
        // The code comes first; the change itself is read only when the code is 0.
        if (!code) return k + "unreadable";
        if (*code != 0) return k + "refused " + std::to_string(*code);
        const auto change = ReadLockerChange(p);
        if (!change) return k + "unreadable";
        return change->Add ? k + "add " + std::to_string(change->Stack.Type) + " x" +
                                 std::to_string(change->Stack.Amount)
                           : k + "remove " + std::to_string(change->Position);
      }
      case server_kind::kChestClosed: {
        const auto chest = ReadContainerId(p);
        return chest ? k + "close " + std::to_string(*chest) : k + "unreadable";
      }
      case server_kind::kChestRefused: {
        const auto code = ReadContainerCode(p);
        return code ? k + "refused " + std::to_string(*code) : k + "unreadable";
      }
      case server_kind::kLearnSkillResult: {
        const auto r = ReadSkillLearnt(p);
        return r ? k + "learnt " + std::to_string(r->SpellId) + " in " + std::to_string(r->Slot) +
                       " for " + std::to_string(r->Gold) + " code " + std::to_string(r->Code)
                 : k + "unreadable";
      }
      case server_kind::kForgetSkillResult: {
        const auto r = ReadSkillForgotten(p);
        return r ? k + "forgot " + std::to_string(r->SpellId) + " code " + std::to_string(r->Code)
                 : k + "unreadable";
      }
      case server_kind::kResetCharacterResult: {
        const auto code = ReadResetResult(p);
        return code ? k + "reset code " + std::to_string(*code) : k + "unreadable";
      }
      default:
        // Kinds not handled here go on to the people readers.
        return ReadPeople(type, p);
    }
  }

  // Parties, the online list, the friend and ignore lists and trading.
  std::string ReadPeople(uint8_t type, TBitStream& p) {
    const std::string k = std::to_string(type) + " ";
    auto member = [](const PartyMemberInfo& m) {
      // A member's HP share is shown out of 20, followed by its level.
      return m.Name + "#" + std::to_string(m.Id) + " " + std::to_string(m.HpShare) + "/20 level " +
             std::to_string(m.Level);
    };
    switch (type) {
      case server_kind::kPartyRefused:
      case server_kind::kTradeRefused: {
        const auto code = ReadPartyRefusal(p);
        return code ? k + "refused " + std::to_string(*code) : k + "unreadable";
      }
      case server_kind::kPartyRequest: {
        const auto q = ReadPartyQuestion(p);
        if (!q) return k + "unreadable";
        return k + q->Name + (q->Invitation ? " invites" : " asks to join");
      }
      case server_kind::kPartyMemberJoined: {
        const auto m = ReadPartyMemberJoined(p);
        if (!m) return k + "unreadable";
        // Kept in arrival order, because kPartyHp carries one share per member in this list.
        PartyIds.push_back(m->Id);
        return k + member(*m);
      }
      case server_kind::kPartyMemberLeft: {
        const auto id = ReadPartyMemberLeft(p);
        if (!id) return k + "unreadable";
        std::erase(PartyIds, *id);
        // Our own id leaving means we left, so no members remain.
        if (*id == OwnMemberId) PartyIds.clear();
        return k + "#" + std::to_string(*id);
      }
      case server_kind::kPartyJoined: {
        const auto j = ReadPartyJoined(p);
        if (!j) return k + "unreadable";
        OwnMemberId = j->OwnId;
        // Joining a party replaces whatever list was kept before.
        PartyIds.clear();
        std::string line = k + "me #" + std::to_string(j->OwnId) + ":";
        for (const PartyMemberInfo& m : j->Members) {
          PartyIds.push_back(m.Id);
          line += " " + member(m) + ";";
        }
        return line;
      }
      case server_kind::kPartyHp: {
        // The number of shares to read comes from the mirrored party, so a missed join or leave
        // misreads this message.
        const auto shares = ReadPartyHp(p, PartyIds.size());
        if (!shares) return k + "unreadable";
        std::string line = k + "hp";
        for (uint8_t share : *shares) line += " " + std::to_string(share);
        return line;
      }
      case server_kind::kOnlineList: {
        const auto list = ReadOnlineList(p);
        if (!list) return k + "unreadable";
        std::string line = k + "online:";
        for (const OnlineListEntry& e : *list) {
          line += " " + e.Name + (e.GuildTag.empty() ? "" : " [" + e.GuildTag + "]") +
                  (e.FlagA ? " party" : "") + (e.FlagB ? " friend" : "") + " (" + e.Info + ");";
        }
        return line;
      }
      case server_kind::kListContents: {
        const auto c = ReadListContents(p);
        if (!c) return k + "unreadable";
        // A message without a list leaves the stored names as they were.
        if (!c->HasList) return k + "list " + std::to_string(c->List) + " current";
        NameLists[c->List] = c->Names;
        std::string line = k + "list " + std::to_string(c->List) + ":";
        for (const std::string& name : c->Names) line += " " + name;
        return line;
      }
      case server_kind::kListStates: {
        // Peeks at the first 4 bits for the list number, then rewinds so ReadListStates reads the
        // whole message. A list never received reads as empty, giving no flags.
        const auto list = p.ReadBits(4);
        p.Seek(0);
        const auto s = ReadListStates(p, NameLists[static_cast<uint8_t>(list)].size());
        if (!s) return k + "unreadable";
        std::string line = k + "list " + std::to_string(s->first) + " online:";
        for (bool online : s->second) line += online ? " 1" : " 0";
        return line;
      }
      case server_kind::kListChangeResult: {
        const auto r = ReadListChangeResult(p);
        if (!r) return k + "unreadable";
        // Operation 1 is an add; any other operation is printed as a remove.
        return k + "list " + std::to_string(r->List) + (r->Operation == 1 ? " add" : " remove") +
               " result " + std::to_string(r->Result) + (r->Online ? " online" : "");
      }
      case server_kind::kFriendPresence: {
        const auto f = ReadFriendPresence(p);
        if (!f) return k + "unreadable";
        return k + f->second + (f->first ? " logged in" : " logged off");
      }
      case server_kind::kTradeRequest: {
        const auto q = ReadTradeQuestion(p);
        if (!q) return k + "unreadable";
        // Code 0 is a request from that player; any other code means trading has begun.
        return k + (q->Code == 0 ? "asked by " : "trading with ") + q->Name;
      }
      case server_kind::kTradeUpdate: {
        const auto u = ReadTradeUpdate(p);
        if (!u) return k + "unreadable";
        switch (u->Code) {
          case trade_update::kAborted:
            return k + "aborted";
          case trade_update::kDone:
            return k + "done";
          case trade_update::kOffers:
            // Each side's stacks are listed with Stacks, the partner's first.
            return k + "partner" + Stacks(u->Partner) + " | own" + Stacks(u->Own);
          case trade_update::kAgreement:
            return k + (u->OwnSide ? "own " : "partner ") + (u->Trading ? "trading" : "agreed");
          default:
            return k + "code " + std::to_string(u->Code);
        }
      }
      case server_kind::kGuildMembership: {
        const auto m = ReadGuildMembership(p);
        if (!m) return k + "unreadable";
        const std::string rank = "rank " + std::to_string(m->Rank) + " " + m->RankName;
        // Kind 1 is a full membership, kind 2 a rank alone, and any other kind no guild.
        if (m->Kind == 1) return k + "member of " + m->Name + " [" + m->Tag + "] " + rank;
        return k + (m->Kind == 2 ? rank : "none");
      }
      case server_kind::kGuildLookupResult: {
        const auto r = ReadGuildLookupResult(p);
        if (!r) return k + "unreadable";
        // A non-zero code comes without lines.
        if (r->Code != 0) return k + "code " + std::to_string(r->Code);
        std::string text = k + "lines";
        for (const std::string& line : r->Lines) text += " | " + line;
        return text;
      }
      case server_kind::kGuildManageResult: {
        const auto r = ReadGuildManageResult(p);
        return r ? k + std::to_string(r->Code) + " result " + std::to_string(r->Result)
                 : k + "unreadable";
      }
      case server_kind::kGuildJoinResult:
      case server_kind::kGuildNotCreated: {
        const auto code = ReadGuildCode(p);
        return code ? k + "code " + std::to_string(*code) : k + "unreadable";
      }
      case server_kind::kGuildJoinRequest: {
        const auto name = ReadGuildApplicant(p);
        return name ? k + *name + " wants to join" : k + "unreadable";
      }
      default:
        return ReadLetters(type, p);
    }
  }

  // Letters and town boards; ids as the client numbers them, counting down.
  std::string ReadLetters(uint8_t type, TBitStream& p) {
    const std::string k = std::to_string(type) + " ";
    auto text = [](const ReadResult& r) {
      std::string line = r.Author + ": " + r.Text.Subject;
      for (const std::string& l : r.Text.Lines) line += " | " + l;
      return line;
    };
    switch (type) {
      case server_kind::kTownBoard: {
        const auto b = ReadBoardListing(p);
        if (!b) return k + "unreadable";
        std::string line = k + "board " + std::to_string(b->Board) + " " + b->Title + ":";
        // Ids count down from the first: FirstPost 7 with three posts gives 7, 6 and 5.
        int32_t id = b->FirstPost;
        for (const BoardListing::Entry& e : b->Posts) {
          line += " " + std::to_string(id--) + " " + e.Author + ": " + e.Subject + ";";
        }
        return line;
      }
      case server_kind::kMailList: {
        const auto m = ReadMailListing(p);
        if (!m) return k + "unreadable";
        std::string line = k + "mails:";
        int32_t id = m->FirstMail;
        for (const MailListing::Entry& e : m->Mails) {
          line += " " + std::to_string(id--) + " " + e.Sender + ": " + e.Subject + " (age " +
                  std::to_string(e.AgeSeconds) + ", flags " + std::to_string(e.Flags) + ");";
        }
        return line;
      }
      case server_kind::kBoardPostResult:
      case server_kind::kSendMailResult: {
        const auto code = ReadMailCode(p);
        return code ? k + "code " + std::to_string(*code) : k + "unreadable";
      }
      case server_kind::kReadBoardPostResult: {
        const auto r = ReadPostRead(p);
        if (!r) return k + "unreadable";
        // The author and text follow only on result 0.
        return k + "result " + std::to_string(r->Result) + (r->Result == 0 ? " " + text(*r) : "");
      }
      case server_kind::kReadMailResult: {
        const auto r = ReadMailRead(p);
        if (!r) return k + "unreadable";
        if (r->Result != 0) return k + "result " + std::to_string(r->Result);
        return k + "result 0 age " + std::to_string(r->AgeSeconds) + " " + text(*r);
      }
      case server_kind::kDeleteMailResult: {
        const auto r = ReadDeleteMailResult(p);
        if (!r) return k + "unreadable";
        // The deleted mail's id is shown only on result 0.
        return k + "result " + std::to_string(r->Result) +
               (r->Result == 0 ? " id " + std::to_string(r->Mail) : "");
      }
      case server_kind::kNewMail: {
        const auto count = ReadNewMailCount(p);
        return count ? k + "new " + std::to_string(*count) : k + "unreadable";
      }
      default:
        return ReadMarket(type, p);
    }
  }

  // The market; offers as "type xAmount @price".
  std::string ReadMarket(uint8_t type, TBitStream& p) {
    const std::string k = std::to_string(type) + " ";
    auto offers = [](const std::vector<MarketOffer>& list) {
      std::string text;
      for (const MarketOffer& o : list) {
        // The first offer is preceded by ": " and later ones by ", ", so an empty list adds
        // nothing.
        text += (text.empty() ? ": " : ", ") + std::to_string(o.ItemType) + " x" +
                std::to_string(o.Amount) + " @" + std::to_string(o.Price);
      }
      return text;
    };
    switch (type) {
      case server_kind::kMarketItems: {
        const auto m = ReadMarketItems(p);
        if (!m) return k + "unreadable";
        switch (m->Code) {
          case market_list::kOpen:
            return k + "open";
          case market_list::kClose:
            return k + "close";
          case market_list::kAdded:
            return k + "added " + std::to_string(m->ItemType);
          case market_list::kRemoved:
            return k + "removed " + std::to_string(m->ItemType);
          // Any code other than the four named ones carries a list of item types with amounts.
          default: {
            std::string text = k + "types";
            for (const MarketItem& i : m->Items) {
              text += " " + std::to_string(i.ItemType) + " x" + std::to_string(i.Amount);
            }
            return text;
          }
        }
      }
      case server_kind::kMarketOwnOffers: {
        const auto own = ReadMarketOwnOffers(p);
        return own ? k + "gold " + std::to_string(own->Gold) + offers(own->Offers)
                   : k + "unreadable";
      }
      case server_kind::kMarketOffers: {
        const auto o = ReadMarketTypeOffers(p);
        return o ? k + "type " + std::to_string(o->ItemType) + offers(o->Offers) : k + "unreadable";
      }
      case server_kind::kMarketRetrieveResult:
      case server_kind::kMarketBuyResult: {
        // Both reads yield the same result shape, so one line format serves both kinds.
        const auto r = type == server_kind::kMarketBuyResult ? ReadMarketBuyResult(p)
                                                             : ReadMarketRetrieveResult(p);
        if (!r) return k + "unreadable";
        // The offer is shown only when the code is 0.
        return k + "code " + std::to_string(r->Code) + (r->Code == 0 ? offers({r->Offer}) : "");
      }
      case server_kind::kMarketSellRefused: {
        const auto code = ReadMarketSellRefused(p);
        return code ? k + "code " + std::to_string(*code) : k + "unreadable";
      }
      default:
        return ReadServices(type, p);
    }
  }

  // Pets, their rename codes and the player's own appearance.
  std::string ReadPetsAndLooks(uint8_t type, TBitStream& p) {
    const std::string k = std::to_string(type) + " ";
    switch (type) {
      case server_kind::kPetList: {
        const auto pets = ReadPetList(p);
        if (!pets) return k + "unreadable";
        std::string text = k + "pets";
        for (const PetInfo& pet : *pets) {
          // The active pet is marked with a star before its name.
          text += (pet.Active ? " *" : " ") + pet.Name + " (" + std::to_string(pet.NpcType) + ")";
        }
        return text;
      }
      case server_kind::kPetRename: {
        const auto code = ReadServiceCode(p);
        return code ? k + "pet code " + std::to_string(*code) : k + "unreadable";
      }
      case server_kind::kAppearanceChanges: {
        const auto a = ReadAppearanceChange(p);
        return a ? k + "look skin " + std::to_string(a->Skin) + " style " +
                       std::to_string(a->HairStyle) + " colour " + std::to_string(a->HairColour)
                 : k + "unreadable";
      }
      default:
        return ReadQuests(type, p);
    }
  }

  // The character's own services.
  std::string ReadServices(uint8_t type, TBitStream& p) {
    const std::string k = std::to_string(type) + " ";
    switch (type) {
      case server_kind::kExperienceDetails: {
        const auto d = ReadExperienceDetails(p);
        if (!d) return k + "unreadable";
        std::string text = k + "figures";
        for (uint32_t figure : d->Figures) text += " " + std::to_string(figure);
        return text;
      }
      case server_kind::kCharacterRename:
      case server_kind::kReputationResult: {
        const auto code = ReadServiceCode(p);
        return code ? k + "code " + std::to_string(*code) : k + "unreadable";
      }
      case server_kind::kRegistrationResult: {
        const auto r = ReadRegistrationResult(p);
        return r ? k + "mode " + std::to_string(r->Mode) + " code " + std::to_string(r->Code)
                 : k + "unreadable";
      }
      case server_kind::kMarriage: {
        const auto m = ReadMarriageNews(p);
        if (!m) return k + "unreadable";
        return m->Divorced ? k + "divorced" : k + "married " + m->Spouse;
      }
      case server_kind::kListWindow: {
        std::vector<ZO_ListBoxColumn> columns;
        std::vector<ZO_ListBoxEntry> entries;
        if (!ReadListBoxContent(p, columns, entries)) return k + "unreadable";
        std::string text = k + "table";
        // An entry in column 0 starts a row after a space; the other columns of that row are
        // joined with " | ".
        for (const ZO_ListBoxEntry& e : entries) text += (e.Column == 0 ? " " : " | ") + e.Text;
        return text;
      }
      default:
        return ReadPetsAndLooks(type, p);
    }
  }
  // "109 Title: line line [yes|no]", "109 closed", "110 Name 0 3/5; Other 1 2/2".
  static std::string ReadQuests(uint8_t type, TBitStream& p) {
    const std::string k = std::to_string(type) + " ";
    auto joined = [](const std::vector<std::string>& texts, const char* between) {
      std::string text;
      for (const std::string& t : texts) text += (text.empty() ? "" : between) + t;
      return text;
    };
    if (type == server_kind::kQuestDialogue) {
      const auto d = ReadQuestDialogue(p);
      if (!d) return k + "unreadable";
      // Every code other than open is printed as "closed".
      if (d->Code != quest_dialogue_code::kOpen) return k + "closed";
      return k + d->Title + ": " + joined(d->Lines, " ") +
             (d->Answers.empty() ? "" : " [" + joined(d->Answers, "|") + "]");
    }
    if (type == server_kind::kQuestProgress) {
      const auto quests = ReadQuestProgress(p);
      if (!quests) return k + "unreadable";
      std::vector<std::string> rows;
      for (const QuestRecord& q : *quests) {
        rows.push_back(q.Name + " " + std::to_string(q.State) + " " + q.Progress);
      }
      return k + joined(rows, "; ");
    }
    return std::to_string(type);
  }
  // ": 487 x2, 20 x1", or "" for none.
  static std::string Stacks(const std::vector<StoredStack>& stacks) {
    std::string text;
    for (const StoredStack& s : stacks) {
      text +=
          (text.empty() ? ": " : ", ") + std::to_string(s.Type) + " x" + std::to_string(s.Amount);
    }
    return text;
  }
};

// The lines that start with the prefix.
inline std::vector<std::string> Only(const std::vector<std::string>& lines,
                                     const std::string& prefix) {
  // rfind from position 0 looks only at the start of each line, so "20 " keeps "20 picked up" but
  // not "120 ...".
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if (line.rfind(prefix, 0) == 0) kept.push_back(line);
  }
  return kept;
}

class LivingWorldTest : public WorldTest {
 protected:
  // World settings with every miss chance at 0, so attacks always hit, and with a monster table of
  // a rat that always drops gold (item 0) and a wolf that drops nothing.
  static WorldOptions Calm() {
    WorldOptions options = WorldSettings();
    options.MissPercent = 0;
    options.NpcMissPercent = 0;
    // Nobody wanders unless a test wants it.
    options.WanderMs = 1u << 30;
    options.Monsters = {
        // npc, level, hp, damage, experience, drop, chance
        {kRat, 1, 12, 2, 900, 0, 100},
        {kWolf, 5, 40, 1000, 160, kNoDrop, 0},
    };
    return options;
  }

  // The meadow is built square at width 40 and then given a fresh 40 x 12 tile set of walkable
  // tiles. Packed and Crc are recomputed from those tiles so they match; any change to the tiles
  // needs the same two steps, as ItemsTest::BuildField does. The cellar keeps the map BuildMap
  // makes.
  static std::vector<ServerMap> Meadow(const std::vector<MapSpawn>& spawns,
                                       const std::vector<MapResident>& residents) {
    ServerMap meadow = BuildMap(kMeadow, "meadow", "Meadow", 40, {});
    // 40 x 12: built square, cut to its rows.
    meadow.Tiles = MapPayload();
    meadow.Tiles.Width = 40;
    meadow.Tiles.Height = 12;
    for (uint16_t i = 0; i < 40 * 12; ++i) meadow.Tiles.AddTile(1, {}, true, false, false);
    meadow.Packed = PackMapPayload(meadow.Tiles);
    meadow.Crc = CRC32(0, meadow.Packed.data(), meadow.Packed.size());
    meadow.Start = std::pair<uint16_t, uint16_t>{1, 1};
    meadow.Exits.push_back({0, 6, kCellar, 2, 2, 0, 0});
    meadow.Spawns = spawns;
    meadow.Residents = residents;
    return {std::move(meadow), BuildMap(kCellar, "cellar", "Cellar", 6, {})};
  }

  // Puts the spawns on the meadow and builds the world with them.
  void Build(const std::vector<MapSpawn>& spawns = {},
             const std::vector<MapResident>& residents = {}, WorldOptions options = Calm()) {
    MakeWorld(options, Meadow(spawns, residents));
  }

  // A new account and character in the game; what it saw on arriving is in its eyes. `change`
  // alters the stored character before it enters.
  void Join(TServerConnection& c, Eyes& eyes, std::string_view account, std::string_view character,
            const std::function<void(CharacterRecord&)>& change = {}) {
    // A connection that is already open skips the handshake.
    if (c.State != kStateOpen) Handshake(c);
    AccountAndLogIn(c, account, "secret1");
    ASSERT_EQ(CreateCharacter(c, {character}).Type, server_kind::kCharacterCreated);
    if (change) {
      const std::vector<CharacterRecord> listed =
          store->Characters(store->FindAccount(account)->Id);
      ASSERT_EQ(listed.size(), 1u);
      std::optional<CharacterRecord> record = store->LoadCharacter(listed[0].Id);
      ASSERT_TRUE(record);
      change(*record);
      ASSERT_TRUE(store->SaveCharacter(*record));
    }
    std::vector<Received> entered = Select(c);
    // Selecting is expected to answer with exactly two messages before the map check.
    ASSERT_EQ(entered.size(), 2u);
    AnswerMapCheck(c, kMeadow, false);
    eyes.Take(Acknowledge(c));
    // Registered here, so Look flushes this client's requests before any other client drains.
    joined.push_back(&c);
    ASSERT_EQ(PlayerOf(character)->Phase, PlayerPhase::kPlaying);
  }

  // What arrived since the last look, read by the client's mirror.
  // Every client's requests are sent first.
  std::vector<std::string> Look(TServerConnection& c, Eyes& eyes) {
    for (TServerConnection* sender : joined) {
      if (sender->IsConnected()) sender->Flush();
    }
    return eyes.Take(Drain(c));
  }

  // One step of the character in a direction (1 +X, 2 -Y, 3 +Y, 4 -X), half a second later.
  void StepOf(TServerConnection& c, std::string_view character, uint8_t direction) {
    const CharacterRecord& at = PlayerOf(character)->Character;
    static constexpr int32_t kD[5][2] = {{0, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 0}};
    now += 500;
    Walk(c, direction, true, static_cast<uint16_t>(at.X + kD[direction][0]),
         static_cast<uint16_t>(at.Y + kD[direction][1]));
    Step(c);
  }

  void Say(TServerConnection& c, const std::string& text) {
    c.SendMessage(client_kind::kChat, ChatRequestPayload(text));
    Step(c);
  }

  void Swing(TServerConnection& c) {
    c.SendMessage(client_kind::kAttack, AttackRequestPayload(1));
    Step(c);
  }

  // Leaves the game and enters again with the same character; returns the welcome.
  WelcomeMessage ComeBack(TServerConnection& c, std::string_view account) {
    Disconnect(c);
    Settle();
    Handshake(c);
    EXPECT_EQ(LogIn(c, account, "secret1").Type, server_kind::kLoginAccepted);
    std::vector<Received> entered = Select(c);
    std::optional<WelcomeMessage> welcome;
    if (!entered.empty()) welcome = ReadWelcome(*entered[0].Payload);
    EXPECT_TRUE(welcome);
    return welcome.value_or(WelcomeMessage());
  }

  // Lets the clock run in ticks of 100 ms, pumping each.
  void Wait(TServerConnection& c, uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 100) {
      now += 100;
      Step(c);
    }
  }

  // Raw pointers to connections the tests own; each must stay alive for as long as Look may flush
  // it.
  std::vector<TServerConnection*> joined;
};
