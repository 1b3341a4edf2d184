// Chat lines: local speech to those who see the speaker, the global channel, whispers, the
// party and guild channels (to the members in the game) and the chat commands. Each
// connection may send only so many lines per window; the rest are dropped with one warning.
// Nobody hears a player they ignore; a whisper to someone who ignores the sender comes back
// with the protocol's own answer for it ("ignores you"), as trade requests do.
#include <charconv>
#include <sstream>

#include "data/item_table.h"
#include "data/npc_table.h"
#include "library/log.h"
#include "protocol/chat_messages.h"
#include "protocol/kinds.h"
#include "protocol/object_messages.h"
#include "protocol/status_messages.h"
#include "server/world/character_state.h"
#include "server/world/world.h"

namespace {

// Channel numbers carried in channel messages.
constexpr uint8_t kGlobalChannel = 1;
constexpr uint8_t kGuildChannel = 2;
constexpr uint8_t kPartyChannel = 3;
// Reason codes for an undelivered whisper: the partner was not found, or the partner ignores the
// sender.
constexpr uint8_t kPartnerNotFound = 0;
constexpr uint8_t kPartnerIgnores = 3;
// An undelivered answer carries at most this many characters of the partner's name.
constexpr size_t kMaxPartnerLength = 15;  // Str4

// Splits on any whitespace and drops empty words, so "s  3 4" gives s, 3 and 4.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// True only if the whole string is an unsigned decimal that fits in 32 bits: "12" passes, while
// "", "12a", "-1" and values past UINT32_MAX fail.
bool ParseNumber(const std::string& text, uint32_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

const char* const kUsage =
    "Chat: plain text is heard nearby; ~text on the global channel; !Name text whispers. "
    "Commands: #loc shows where you stand, $s (F7) what lies on the marked tile, #ping the "
    "delay to the server.";

}  // namespace

// Every server text is cut to kMaxServerTextLength before it is sent.
void TWorld::SendText(Player& player, const std::string& text) {
  SendPayload(player.Session, server_kind::kServerText,
              InformationTextPayload(text.substr(0, kMaxServerTextLength)));
}

bool TWorld::ChatAllowed(Player& player) {
  const uint64_t now = Server.NowMs();
  // The window is fixed: it restarts once ChatWindowMs has passed, or when the clock went
  // backwards.
  if (now < player.ChatWindowStart || now - player.ChatWindowStart >= Options.ChatWindowMs) {
    player.ChatWindowStart = now;
    player.ChatLines = 0;
    player.ChatWarned = false;
  }
  // Every line counts, dropped ones included; with 5 lines per window, the sixth line returns
  // false and warns, and the seventh is dropped silently.
  if (++player.ChatLines <= Options.ChatLinesPerWindow) return true;
  if (!player.ChatWarned) {
    player.ChatWarned = true;
    SendPayload(player.Session, server_kind::kWarning, WarningPayload(kWarningMuted));
    LogWarning("world", "client " + std::to_string(player.Session) +
                            ": chat lines over the limit are dropped");
  }
  return false;
}

void TWorld::OnChat(SessionId id, TBitStream& payload) {
  auto it = Players.find(id);
  // Chat from someone not yet in the game is only logged, not refused.
  if (it == Players.end() || it->second.Phase == PlayerPhase::kLoading) {
    return Log(id, "chat ignored: not in the game");
  }
  Player& player = it->second;
  const std::optional<std::string> line = ReadChatRequest(payload);
  // Empty, unreadable or overlong requests are refused before the rate limit counts them.
  if (!line || line->empty() || line->size() > kMaxChatRequestLength) {
    return Refuse(player, "chat request malformed");
  }
  // The limit is applied before any parsing, so commands count toward it too.
  if (!ChatAllowed(player)) return;
  std::string text;
  // Bytes below 32 are removed; bytes of 128 and up are kept because the comparison is made on
  // unsigned char.
  for (char ch : *line) {
    if (static_cast<unsigned char>(ch) >= 32) text += ch;
  }
  if (text.empty()) return;
  // rest is the text after the first character, which the channel prefixes send.
  const std::string rest = text.substr(1);
  switch (text[0]) {
    // Both prefixes send rest on the global channel to every other player who is past loading and
    // does not ignore the speaker.
    case '~':
    case '%':
      if (rest.empty()) return;
      for (auto& [other, listener] : Players) {
        if (other == id || listener.Phase == PlayerPhase::kLoading || Ignores(listener, player)) {
          continue;
        }
        SendPayload(other, server_kind::kChannelMessage,
                    ChannelMessagePayload({kGlobalChannel, player.Character.Name, rest}));
      }
      return;
    case '!':
      return Whisper(player, text);
    // Party members are held by session; a member whose session no longer finds a player is
    // skipped.
    case '\'': {
      const WorldParty* party = PartyOf(player);
      if (!party) return SendText(player, "You are not in a party.");
      if (rest.empty()) return;
      for (SessionId member : party->Members) {
        const Player* listener = Find(member);
        if (member == id || !listener || Ignores(*listener, player)) continue;
        SendPayload(member, server_kind::kChannelMessage,
                    ChannelMessagePayload({kPartyChannel, player.Character.Name, rest}));
      }
      return;
    }
    case '&': {
      // Guild members are held by character id; members who are not in the game have no Player and
      // are skipped.
      const GuildRecord* guild = Guilds.Of(player.Character.Id);
      if (!guild)
        return SendPayload(id, server_kind::kWarning, WarningPayload(kWarningGuildChannel));
      if (rest.empty()) return;
      for (const GuildMemberRecord& member : guild->Members) {
        const Player* listener = PlayerOfCharacter(member.Character);
        if (!listener || listener->Session == id || Ignores(*listener, player)) continue;
        SendPayload(listener->Session, server_kind::kChannelMessage,
                    ChannelMessagePayload({kGuildChannel, player.Character.Name, rest}));
      }
      return;
    }
    case '$':
    // Both prefixes go to Command, which drops the first character.
    case '@':
      return Command(player, text);
    default:
      break;
  }
  // Only these exact texts are commands; any other line starting with # is spoken as ordinary
  // text.
  if (text == "#loc" || text == "#usage" || text == "#arenarec") return Command(player, text);
  // Local speech needs the speaker to be present on a map.
  if (!player.Present) return;
  const ObjectKey key = KeyOf(player);
  for (auto& [other, listener] : Players) {
    // Only listeners whose awareness list holds the speaker hear the line, and each gets the
    // speaker under its own index and field widths.
    const std::optional<uint32_t> oid = listener.Aware.IndexOf(key);
    if (!oid || Ignores(listener, player)) continue;
    SendPayload(other, server_kind::kObjectSpeaks,
                ObjectSpeaksPayload({*oid, text}, WidthsOf(listener)));
  }
}

void TWorld::Whisper(Player& player, const std::string& text) {
  // The name runs from after the ! to the first blank: "!Bob hi" gives the partner Bob and the
  // message hi, while "!Bob", "!Bob " and "! hi" get the usage text.
  const size_t blank = text.find(' ');
  const std::string partner = text.substr(1, blank == std::string::npos ? 0 : blank - 1);
  if (blank == std::string::npos || partner.empty() || blank + 1 >= text.size()) {
    return SendText(player, "To whisper, write !Name and your message.");
  }
  const std::string message = text.substr(blank + 1);
  const Player* listener = PlayerNamed(partner);
  // A listener who ignores the sender gets nothing, and the sender is told so with a code
  // different from not found.
  if (listener && !Ignores(*listener, player)) {
    return SendPayload(listener->Session, server_kind::kPrivateMessage,
                       PrivateMessagePayload({player.Character.Name, message}));
  }
  SendPayload(player.Session, server_kind::kPrivateMessageUndelivered,
              UndeliveredMessagePayload({partner.substr(0, kMaxPartnerLength),
                                         listener ? kPartnerIgnores : kPartnerNotFound}));
}

void TWorld::Command(Player& player, const std::string& text) {
  const CharacterRecord& c = player.Character;
  if (text == "#loc") {
    const TWorldMap* map = Map(c.Map);
    return SendText(player, "You stand in " + (map ? map->Content().Area : std::string("?")) +
                                " (map " + std::to_string(c.Map) + ") at " + std::to_string(c.X) +
                                ", " + std::to_string(c.Y) + ".");
  }
  if (text == "#usage") return SendText(player, kUsage);
  // Text starting with # keeps the #; for $ and @ the prefix is dropped, so "$s 3 10 12" gives the
  // verb s and the words 3, 10 and 12.
  const std::vector<std::string> words = Words(text.substr(text[0] == '#' ? 0 : 1));
  const std::string verb = words.empty() ? "" : words[0];
  if (verb == "s") return DescribeTile(player, {words.begin() + 1, words.end()});
  // The teleport verbs are refused and logged for every player here.
  if (verb == "w" || verb == "wp") {
    Log(player.Session, "teleport command refused");
    return SendText(player, "Only game masters may use that command.");
  }
  SendText(player, "There is no such command. Type #usage for help.");
}

void TWorld::DescribeTile(Player& player, const std::vector<std::string>& words) {
  uint32_t m = 0, x = 0, y = 0;
  // Exactly three numbers are needed: map, then x, then y.
  if (words.size() != 3 || !ParseNumber(words[0], m) || !ParseNumber(words[1], x) ||
      !ParseNumber(words[2], y)) {
    return SendText(player, "Mark a tile with the mouse first.");
  }
  // The map number is checked against kMaxMapId before it is narrowed to 16 bits, and the
  // coordinates are checked against the map before their casts.
  const TWorldMap* map = m <= kMaxMapId ? Map(static_cast<uint16_t>(m)) : nullptr;
  if (!map || !map->IsInMap(static_cast<int32_t>(x), static_cast<int32_t>(y))) {
    return SendText(player, "There is no such tile.");
  }
  const auto tx = static_cast<uint16_t>(x), ty = static_cast<uint16_t>(y);
  std::string what = "Tile " + std::to_string(x) + ", " + std::to_string(y) + ": ";
  what += map->IsWalkable(tx, ty) ? "open ground" : "blocked";
  if (map->HasDoor(tx, ty)) what += ", a door";
  if (map->ExitAt(tx, ty)) what += ", a way out";
  for (const auto& [id, npc] : Npcs) {
    // Living NPCs on the tile are listed by their own name, or by their kind's table name when
    // they have none.
    if (npc.State == NpcState::kAlive && npc.Map == m && npc.X == x && npc.Y == y) {
      what += ", " + (npc.Name.empty() ? std::string(NPCOrNone(npc.Kind).Name) : npc.Name);
    }
  }
  for (const auto& [id, other] : Players) {
    const CharacterRecord& c = other.Character;
    // Only players present on a map are listed.
    if (other.Present && c.Map == m && c.X == x && c.Y == y) what += ", " + c.Name;
  }
  for (const auto& [id, item] : Items) {
    if (item.Map == m && item.X == x && item.Y == y) {
      // Ground items are listed with their amount and their table name.
      what += ", " + std::to_string(item.Amount) + " " + std::string(ItemOrNone(item.Type).Name);
    }
  }
  SendText(player, what + ".");
}
