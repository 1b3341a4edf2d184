// Pets: the list of the player's pets and the server asking for a pet's new name.

#include "data/npc_table.h"
#include "game/dispatch/dispatcher.h"
#include "game/windows/pet_window.h"
#include "protocol/messages.h"
#include "protocol/pet_messages.h"

namespace replies {

bool PetList(TDispatcher& d, ServerMessage& message) {
  std::optional<std::vector<PetInfo>> pets = ReadPetList(*message.Payload);
  if (!pets) return false;
  for (const PetInfo& pet : *pets) {
    if (!IsNPCType(pet.NpcType)) return false;
  }
  OpenPetWindow(d.Game, std::move(*pets));
  return true;
}

bool PetRename(TDispatcher& d, ServerMessage& message) {
  // A waiting rename handler may have read the code already.
  message.Payload->Seek(0);
  const std::optional<uint8_t> code = ReadServiceCode(*message.Payload);
  if (!code) return false;
  if (*code == rename_code::kAsk && d.MayOpen()) AskPetName(d.Game);
  return true;
}

}  // namespace replies
