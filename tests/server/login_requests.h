/*
 * Builds the client's login-flow request payloads as bit streams, so tests can send exactly what
 * the client would. Each builder writes its fields in a fixed order with fixed widths, then pads
 * to a whole byte through Padded. The order and widths must match the server's reads, since
 * changing one shifts every later field.
 */
#pragma once

// The login flow's requests as the client builds them (field order and widths of its
// request payloads), for driving the dev server.

#include <cstdint>
#include <memory>
#include <string_view>

#include "protocol/messages.h"

struct AccountRequest {
  std::string_view Name, Password, FullName, Location, Email;
};

struct CharacterChoice {
  std::string_view Name;
  uint8_t Gender = 1;
  uint8_t Skin = 0;
  uint8_t HairStyle = 0;
  uint8_t HairColour = 0;
};

inline std::unique_ptr<TBitStream> Padded(std::unique_ptr<TBitStream> p) {
  // Ends the payload on a byte boundary so no partial byte is left at the end.
  p->PadToByte();
  return p;
}

inline std::unique_ptr<TBitStream> LogInPayload(std::string_view account,
                                                std::string_view password) {
  auto p = NewPayload();
  p->WriteString(account, 4);
  p->WriteString(password, 4);
  return Padded(std::move(p));
}

inline std::unique_ptr<TBitStream> CreateAccountPayload(const AccountRequest& r) {
  auto p = NewPayload();
  p->WriteString(r.Name, 4);
  p->WriteString(r.Password, 4);
  p->WriteString(r.FullName, 5);
  p->WriteString(r.Location, 4);
  p->WriteString(r.Email, 5);
  return Padded(std::move(p));
}

inline std::unique_ptr<TBitStream> CreateCharacterPayload(const CharacterChoice& c) {
  auto p = NewPayload();
  p->WriteString(c.Name, 4);
  // Only the low bit of Gender is sent, so a gender of 3 arrives as 1.
  p->WriteBits(c.Gender & 1u, 1);
  p->WriteBits(c.Skin, 3);
  p->WriteBits(c.HairStyle, 5);
  p->WriteBits(c.HairColour, 4);
  return Padded(std::move(p));
}

inline std::unique_ptr<TBitStream> DeleteCharacterPayload(std::string_view name, uint32_t slot) {
  auto p = NewPayload();
  p->WriteString(name, 4);
  // Slots travel in two bits, matching the 2-bit character count the server sends back.
  p->WriteBits(slot, 2);
  return Padded(std::move(p));
}

inline std::unique_ptr<TBitStream> SelectCharacterPayload(uint32_t slot) {
  auto p = NewPayload();
  p->WriteBits(slot, 2);
  return Padded(std::move(p));
}

inline std::unique_ptr<TBitStream> ChangePasswordPayload(std::string_view account,
                                                         std::string_view current,
                                                         std::string_view replacement) {
  auto p = NewPayload();
  p->WriteString(account, 4);
  p->WriteString(current, 4);
  p->WriteString(replacement, 4);
  return Padded(std::move(p));
}
