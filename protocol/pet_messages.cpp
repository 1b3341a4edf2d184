/*
 * Encodes and decodes the pet list and the summon and rename requests. Pet names travel as Str5
 * strings, and FitsName checks them against the same width the readers use. The list carries a
 * single active flag right after the count, and the reader puts it on the first pet only.
 */
#include "protocol/pet_messages.h"

#include "protocol/field_codecs.h"
#include "protocol/messages.h"
#include "protocol/object_messages.h"

namespace {

constexpr int32_t kCountFirst = 4, kCountSecond = 16;
constexpr int32_t kLevelBits = 8, kPercentBits = 7;

bool FitsName(std::string_view name) {
  // A 5-bit length allows names of up to 31 characters, so a 32-character name makes the payload
  // none.
  return FitsBits(name.size(), kPetNameWidth);
}

}  // namespace

std::optional<std::vector<PetInfo>> ReadPetList(TBitStream& p) {
  const uint32_t count = p.ReadEscaped(kCountFirst, kCountSecond);
  const bool first_active = p.ReadBool();
  // The count is the sender's word: pets are taken while the payload lasts, never reserved.
  std::vector<PetInfo> pets;
  for (uint32_t i = 0; i < count && !p.Exhausted(); ++i) {
    PetInfo pet;
    pet.NpcType = static_cast<uint8_t>(p.ReadBits(kNpcTableBits));
    pet.Name = ReadStr(p, kPetNameWidth);
    pet.Level = static_cast<uint8_t>(p.ReadBits(kLevelBits));
    pet.Percent = static_cast<uint8_t>(p.ReadBits(kPercentBits));
    pets.push_back(std::move(pet));
  }
  // With an empty list the flag is ignored, so a set flag with zero pets reads back as an empty
  // list.
  if (first_active && !pets.empty()) pets.front().Active = true;
  return IfComplete(p, std::move(pets));
}

std::unique_ptr<TBitStream> PetListPayload(const std::vector<PetInfo>& pets) {
  if (!FitsEscaped(pets.size(), {kCountFirst, kCountSecond})) return nullptr;
  for (const PetInfo& pet : pets) {
    if (!FitsBits(pet.NpcType, kNpcTableBits) || !FitsName(pet.Name) ||
        !FitsBits(pet.Percent, kPercentBits)) {
      return nullptr;
    }
  }
  auto p = NewPayload();
  p->WriteEscaped(static_cast<uint32_t>(pets.size()), kCountFirst, kCountSecond);
  // Only the first pet's Active is sent. A later pet marked active reads back inactive: pets A and
  // B with only B active give a cleared flag.
  p->WriteBool(!pets.empty() && pets.front().Active);
  for (const PetInfo& pet : pets) {
    p->WriteBits(pet.NpcType, kNpcTableBits);
    WriteStr(*p, pet.Name, kPetNameWidth);
    p->WriteBits(pet.Level, kLevelBits);
    p->WriteBits(pet.Percent, kPercentBits);
  }
  return Padded(std::move(p));
}

std::optional<SummonPetRequest> ReadSummonPet(TBitStream& p) {
  SummonPetRequest request;
  request.Dismiss = p.ReadBool();
  request.Name = ReadStr(p, kPetNameWidth);
  return IfComplete(p, std::move(request));
}

std::unique_ptr<TBitStream> SummonPetPayload(const SummonPetRequest& request) {
  if (!FitsName(request.Name)) return nullptr;
  auto p = NewPayload();
  p->WriteBool(request.Dismiss);
  WriteStr(*p, request.Name, kPetNameWidth);
  return Padded(std::move(p));
}

std::optional<std::string> ReadRenamePet(TBitStream& p) {
  const uint32_t code = p.ReadBits(kPetCodeBits);
  std::string name = ReadStr(p, kPetNameWidth);
  // Any code other than 0, the only code RenamePetPayload writes, gives none even when the name
  // was read completely.
  if (code != 0) return std::nullopt;
  return IfComplete(p, std::move(name));
}

std::unique_ptr<TBitStream> RenamePetPayload(std::string_view name) {
  if (!FitsName(name)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(0, kPetCodeBits);
  WriteStr(*p, name, kPetNameWidth);
  return Padded(std::move(p));
}
