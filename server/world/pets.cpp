// Pets: the pet keeper gives a player up to kMaxPets pets and asks each new one's name; the
// HUD's pet button lists them; one at a time is summoned beside its owner and follows it
// across the map and to other maps, until it is dismissed or its owner leaves. A pet is a
// townsfolk NPC that never fights, so nothing attacks it and it drops nothing.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "data/npc_table.h"
#include "protocol/kinds.h"
#include "protocol/object_messages.h"
#include "protocol/pet_messages.h"
#include "protocol/status_messages.h"
#include "protocol/walk_request.h"
#include "server/world/world.h"

namespace {

// Role string given to every summoned pet NPC.
constexpr const char* kPetRole = "pet";
constexpr uint8_t kWarningNoPets = 5;
constexpr uint8_t kFirstLevel = 1;
constexpr uint8_t kContentPercent = 100;
// Pet names are 3 to 20 characters long, inclusive.
constexpr size_t kMinPetName = 3, kMaxPetName = 20;
// Default names are tried in this order: first the kind's plain name, then the prefixed ones. If
// all four are refused or taken, the keeper gives no pet.
constexpr const char* kNamePrefixes[] = {"", "Little ", "Young ", "Wild "};

int32_t Chebyshev(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  return std::max(std::abs(ax - bx), std::abs(ay - by));
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char keeps tolower defined for bytes above 127.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower;
}

// Letters and single spaces between words.
bool WellFormedName(const std::string& name) {
  if (name.size() < kMinPetName || name.size() > kMaxPetName) return false;
  auto letter = [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; };
  // Because the first character must be a letter, name[i - 1] below is never read at i = 0.
  if (!letter(name.front()) || !letter(name.back())) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (letter(name[i])) continue;
    // "Rex Jr" passes; "Rex  Jr" (two spaces) and "Rex-Jr" are refused.
    if (name[i] != ' ' || name[i - 1] == ' ') return false;
  }
  return true;
}

}  // namespace

// Checked in order: the form, then refused words, then duplicates among the player's other pets.
// The word test ignores case and spaces, so a refused word "bad" also catches "Ba D". Skipping
// index pet lets a pet keep its own name; passing pets.size() compares against every pet.
uint8_t TWorld::PetNameVerdict(const Player& player, size_t pet, const std::string& name) const {
  if (!WellFormedName(name)) return rename_code::kNameRefused;
  std::string squeezed = Lower(name);
  squeezed.erase(std::remove(squeezed.begin(), squeezed.end(), ' '), squeezed.end());
  for (const std::string& word : Options.RefusedPetWords) {
    if (!word.empty() && squeezed.find(Lower(word)) != std::string::npos) {
      return rename_code::kNameRefused;
    }
  }
  const std::vector<PetRecord>& pets = player.Character.Pets;
  for (size_t i = 0; i < pets.size(); ++i) {
    if (i != pet && Lower(pets[i].Name) == Lower(name)) return rename_code::kNameTaken;
  }
  return rename_code::kRenamed;
}

void TWorld::TalkToPetKeeper(Player& player, const WorldNpc& keeper) {
  std::vector<PetRecord>& pets = player.Character.Pets;
  if (pets.size() >= kMaxPets || Options.PetKinds.empty()) {
    if (pets.empty()) return NpcSays(keeper, "I have no pets to give today.");
    // PetIndex counts only while PetNpc is nonzero; otherwise the rename is offered for the first
    // pet.
    const size_t pet = player.PetNpc != 0 ? player.PetIndex : 0;
    NpcSays(keeper, "You have all the pets I can give. A new name for " + pets[pet].Name + "?");
    return AskPetName(player, pet);
  }
  PetRecord pet;
  // Kinds cycle by pet count: with three kinds, the fourth pet gets the first kind again.
  pet.Kind = Options.PetKinds[pets.size() % Options.PetKinds.size()];
  pet.Level = kFirstLevel;
  pet.Percent = kContentPercent;
  const std::string kind_name(NPCOrNone(pet.Kind).Name);
  for (const char* prefix : kNamePrefixes) {
    const std::string name = prefix + kind_name;
    if (PetNameVerdict(player, pets.size(), name) == rename_code::kRenamed) {
      pet.Name = name;
      break;
    }
  }
  if (pet.Name.empty()) return NpcSays(keeper, "I have no pets to give today.");
  pets.push_back(pet);
  // The pet is saved under its default name before being named, so it keeps that name if the
  // player never answers.
  Save(player);
  Log(player.Session, "was given a pet");
  NpcSays(keeper, "Here is your new " + kind_name + ". What will you call it?");
  AskPetName(player, pets.size() - 1);
}

void TWorld::AskPetName(Player& player, size_t pet) {
  // Only the pet asked for most recently can be renamed; a later ask replaces this one.
  player.NamingPet = pet;
  SendPayload(player.Session, server_kind::kPetRename, ServiceCodePayload(rename_code::kAsk));
}

void TWorld::OnPetList(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "pet list");
  if (!player) return;
  if (payload.Length() != 0) return Refuse(*player, "pet list request with fields it never has");
  const std::vector<PetRecord>& owned = player->Character.Pets;
  if (owned.empty()) return SendPayload(id, server_kind::kWarning, WarningPayload(kWarningNoPets));
  // The summoned pet comes first: the list's flag marks it.
  std::vector<PetInfo> list;
  for (size_t i = 0; i < owned.size(); ++i) {
    const PetRecord& pet = owned[i];
    PetInfo info{pet.Kind, pet.Name, pet.Level, pet.Percent,
                 player->PetNpc != 0 && player->PetIndex == i};
    // Only the summoned pet moves to the front; the rest keep their stored order.
    if (info.Active) {
      list.insert(list.begin(), info);
    } else {
      list.push_back(info);
    }
  }
  SendPayload(id, server_kind::kPetList, PetListPayload(list));
}

void TWorld::OnSummonPet(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "summon pet");
  if (!player) return;
  const std::optional<SummonPetRequest> request = ReadSummonPet(payload);
  if (!request) return Refuse(*player, "summon request malformed");
  const std::vector<PetRecord>& pets = player->Character.Pets;
  // Names are matched exactly, case included.
  const auto it = std::find_if(pets.begin(), pets.end(),
                               [&](const PetRecord& pet) { return pet.Name == request->Name; });
  // A list the client shows may be older than a rename.
  if (it == pets.end()) return Log(id, "summon or dismiss of a pet it does not have");
  const size_t index = static_cast<size_t>(it - pets.begin());
  const bool is_out = player->PetNpc != 0 && player->PetIndex == index;
  // A summon must name a pet that is not out, and a dismiss one that is.
  if (request->Dismiss != is_out) return Log(id, "summon of a pet out or dismiss of one not out");
  const uint64_t now = Server.NowMs();
  if (now < player->NextPetAt) {
    Notice(*player, "[Information] Please wait a moment.");
    return Log(id, "pet summoned or dismissed too soon");
  }
  // The wait starts before the outcome is known, so a summon that fails for lack of room still
  // costs PetMs.
  player->NextPetAt = now + Options.PetMs;
  // Dismissing first keeps one pet out at most: summoning another pet sends the current one away.
  DismissPet(*player);
  if (request->Dismiss) return;
  if (!SummonPet(*player, index)) Notice(*player, "[Information] There is no room for your pet.");
}

void TWorld::OnRenamePet(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "pet rename");
  if (!player) return;
  const std::optional<std::string> name = ReadRenamePet(payload);
  if (!name) return Refuse(*player, "pet rename malformed");
  std::vector<PetRecord>& pets = player->Character.Pets;
  const std::optional<size_t> pet = player->NamingPet;
  uint8_t verdict = rename_code::kCannotRename;
  // Without an open question, or with a stale index, the answer is kCannotRename.
  if (pet && *pet < pets.size()) verdict = PetNameVerdict(*player, *pet, *name);
  if (verdict == rename_code::kRenamed) {
    pets[*pet].Name = *name;
    // NamingPet is cleared only on success, so after a refusal the player can try another name.
    player->NamingPet.reset();
    Save(*player);
    if (player->PetNpc != 0 && player->PetIndex == *pet) {
      auto npc = Npcs.find(player->PetNpc);
      if (npc != Npcs.end()) {
        npc->second.Name = *name;
        // A summoned pet takes its new name on screen at once.
        ShowAgain({ObjectKind::kNpc, npc->first});
      }
    }
  }
  SendPayload(id, server_kind::kPetRename, ServiceCodePayload(verdict));
}

// Returns the smallest id below 2^NpcIdBits that no NPC uses, so pets share one id space with the
// world's NPCs. It gives 0 when every id is taken or when NpcIdBits lies outside 1..30.
uint32_t TWorld::FreeNpcId() const {
  const uint32_t limit =
      Options.NpcIdBits >= 1 && Options.NpcIdBits <= 30 ? (1u << Options.NpcIdBits) : 0;
  for (uint32_t id = 1; id < limit; ++id) {
    if (Npcs.count(id) == 0) return id;
  }
  return 0;
}

bool TWorld::SummonPet(Player& player, size_t index) {
  const PetRecord& record = player.Character.Pets.at(index);
  const uint32_t id = FreeNpcId();
  if (id == 0) return false;
  WorldNpc pet;
  pet.Id = id;
  pet.Kind = record.Kind;
  pet.Name = record.Name;
  pet.Role = kPetRole;
  pet.Owner = player.Session;
  pet.Hp = 1;
  pet.State = NpcState::kAway;
  // The pet enters Npcs away; if no tile next to the owner is free, it is erased again and nothing
  // is shown.
  WorldNpc& placed = Npcs.emplace(id, std::move(pet)).first->second;
  if (!PlacePetBeside(placed, player)) {
    Npcs.erase(id);
    return false;
  }
  player.PetNpc = id;
  player.PetIndex = index;
  ShowToViewers({ObjectKind::kNpc, id});
  return true;
}

void TWorld::DismissPet(Player& player) {
  if (player.PetNpc == 0) return;
  const ObjectKey key = {ObjectKind::kNpc, player.PetNpc};
  // Viewers forget the pet before its entry is erased. PetIndex is left as it is, but every check
  // pairs it with PetNpc != 0.
  ForgetEverywhere(key);
  Npcs.erase(player.PetNpc);
  player.PetNpc = 0;
}

bool TWorld::PlacePetBeside(WorldNpc& pet, const Player& owner) {
  const CharacterRecord& c = owner.Character;
  // Behind the owner first, then beside it, then anywhere around it.
  const TileStep ahead = DirectionStep(c.Direction + 1);
  // For an ahead step of (1,0), the order is (−1,0), (0,1), (0,−1), (1,0), then the four
  // diagonals. A zero offset is skipped.
  const int32_t offsets[][2] = {{-ahead.X, -ahead.Y},
                                {ahead.Y, ahead.X},
                                {-ahead.Y, -ahead.X},
                                {ahead.X, ahead.Y},
                                {1, 1},
                                {1, -1},
                                {-1, 1},
                                {-1, -1}};
  for (const auto& offset : offsets) {
    const int32_t x = c.X + offset[0], y = c.Y + offset[1];
    if ((offset[0] == 0 && offset[1] == 0) || !NpcCanEnter(c.Map, x, y)) continue;
    pet.Map = c.Map;
    // The pet's home follows it to each new tile.
    pet.X = pet.HomeX = static_cast<uint16_t>(x);
    pet.Y = pet.HomeY = static_cast<uint16_t>(y);
    pet.Direction = static_cast<uint8_t>(Roll(4));
    pet.State = NpcState::kAlive;
    return true;
  }
  // On false the pet keeps its old map, tile and state.
  return false;
}

void TWorld::TickPet(WorldNpc& pet, uint64_t now) {
  auto it = Players.find(pet.Owner);
  if (it == Players.end()) return;
  const Player& owner = it->second;
  const CharacterRecord& c = owner.Character;
  const ObjectKey key = {ObjectKind::kNpc, pet.Id};
  // While its owner is away or not playing, the pet is hidden and marked away. It is placed beside
  // the owner again on the first tick after the owner plays.
  if (!owner.Present || owner.Phase != PlayerPhase::kPlaying) {
    // Between maps: gone until its owner stands somewhere again.
    if (pet.State == NpcState::kAlive) {
      ForgetEverywhere(key);
      pet.State = NpcState::kAway;
    }
    return;
  }
  if (pet.State != NpcState::kAlive) {
    if (PlacePetBeside(pet, owner)) ShowToViewers(key);
    return;
  }
  const int32_t distance = Chebyshev(c.X, c.Y, pet.X, pet.Y);
  // Beyond PetLeash or on another map, the pet jumps beside its owner. If no tile is free, it
  // stays where it is and tries again next tick.
  if (pet.Map != c.Map || distance > Options.PetLeash) {
    // Left behind (a jump, a death, another map): put beside its owner again.
    if (PlacePetBeside(pet, owner)) {
      Moved(key, pet.Map, pet.X, pet.Y, pet.Direction, false);
    }
    return;
  }
  // Unlike a monster, a pet rests at Chebyshev distance 1, diagonals included, and follows at
  // chase pace rather than wandering.
  if (distance <= 1 || now < pet.NextMoveAt) return;
  pet.NextMoveAt = now + Options.NpcStepMs;
  StepTowards(pet, c.X, c.Y);
}
