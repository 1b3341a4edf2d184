#pragma once

// The requests of the login, account and character flow, as payloads ready to queue. Texts
// go as a length field and 8-bit characters; callers validate the lengths first, and a text
// too long for its field is cut to what the field can count.

#include <cstdint>
#include <memory>
#include <string_view>

#include "library/bit_stream.h"

struct AccountFields {
  std::string_view Name, Password, FullName, Location, Email;
};

struct CharacterChoice {
  std::string_view Name;
  uint8_t Gender = 1;
  uint8_t Skin = 0;
  uint8_t HairStyle = 0;
  uint8_t HairColour = 0;
};

std::unique_ptr<TBitStream> LogInPayload(std::string_view account, std::string_view password);
std::unique_ptr<TBitStream> CreateAccountPayload(const AccountFields& request);
std::unique_ptr<TBitStream> CreateCharacterPayload(const CharacterChoice& choice);
std::unique_ptr<TBitStream> DeleteCharacterPayload(std::string_view name, uint32_t slot);
std::unique_ptr<TBitStream> SelectCharacterPayload(uint32_t slot);
std::unique_ptr<TBitStream> ChangePasswordPayload(std::string_view account,
                                                  std::string_view current,
                                                  std::string_view replacement);
