/*
 * Builds each login, account and character request as a new padded payload: the texts first, each
 * behind a length field of 4 or 5 bits, then any small numeric fields. No value is range-checked
 * here; callers validate first.
 */
#include "protocol/login_requests.h"

#include "protocol/messages.h"

namespace {

// The width belongs to the length field, not to the text.
void Text(TBitStream& stream, std::string_view text, int32_t width) {
  stream.WriteString(text, width);  // writes at most what the length field can count
}

}  // namespace

std::unique_ptr<TBitStream> LogInPayload(std::string_view account, std::string_view password) {
  auto p = NewPayload();
  Text(*p, account, 4);
  Text(*p, password, 4);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> CreateAccountPayload(const AccountFields& request) {
  auto p = NewPayload();
  Text(*p, request.Name, 4);
  Text(*p, request.Password, 4);
  Text(*p, request.FullName, 5);
  Text(*p, request.Location, 4);
  Text(*p, request.Email, 5);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> CreateCharacterPayload(const CharacterChoice& choice) {
  auto p = NewPayload();
  Text(*p, choice.Name, 4);
  // Gender is masked to one bit; skin, hair style and hair colour take 3, 5 and 4 bits as given.
  p->WriteBits(choice.Gender & 1u, 1);
  p->WriteBits(choice.Skin, 3);
  p->WriteBits(choice.HairStyle, 5);
  p->WriteBits(choice.HairColour, 4);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> DeleteCharacterPayload(std::string_view name, uint32_t slot) {
  auto p = NewPayload();
  Text(*p, name, 4);
  // The slot field is 2 bits, so it holds slots 0 to 3.
  p->WriteBits(slot, 2);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> SelectCharacterPayload(uint32_t slot) {
  auto p = NewPayload();
  p->WriteBits(slot, 2);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> ChangePasswordPayload(std::string_view account,
                                                  std::string_view current,
                                                  std::string_view replacement) {
  auto p = NewPayload();
  Text(*p, account, 4);
  Text(*p, current, 4);
  Text(*p, replacement, 4);
  return Padded(std::move(p));
}
