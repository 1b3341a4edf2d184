/*
 * Checks the fields of account and character requests. Each public check combines a LengthIn range
 * test with AllOf and a per-byte predicate. CharacterNameCase changes only the case of a name that
 * has already been checked.
 */
#include "server/login/account_rules.h"

namespace {

bool IsLetter(unsigned char c) {
  // ASCII letters only; every byte above 127 is refused, accented letters included.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Windows-1252 text without control characters.
bool IsPrintableText(unsigned char c) {
  // Refuses 0 to 31, 127 and 128 to 159, so byte 233 passes and byte 150 does not.
  return c >= 32 && c != 127 && !(c >= 128 && c < 160);
}

bool AllOf(std::string_view text, bool (*admits)(unsigned char)) {
  // Empty text passes here; the length checks are what refuse it.
  for (char c : text) {
    // The cast makes bytes above 127 compare as 128 to 255 rather than as negative chars.
    if (!admits(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool LengthIn(std::string_view text, size_t min, size_t max) {
  return text.size() >= min && text.size() <= max;
}

}  // namespace

bool IsValidAccountName(std::string_view name) {
  return LengthIn(name, kMinAccountNameLength, kMaxAccountNameLength) && AllOf(name, IsLetter);
}

bool IsValidPassword(std::string_view password) {
  return LengthIn(password, kMinPasswordLength, kMaxPasswordLength) &&
         AllOf(password, [](unsigned char c) { return c > 32 && c < 127; });
}

bool IsValidFullName(std::string_view text) {
  return LengthIn(text, 1, kMaxFullNameLength) && AllOf(text, IsPrintableText);
}

bool IsValidLocation(std::string_view text) {
  return LengthIn(text, 1, kMaxLocationLength) && AllOf(text, IsPrintableText);
}

bool IsValidEmail(std::string_view text) {
  return LengthIn(text, kMinEmailLength, kMaxEmailLength) &&
         AllOf(text, [](unsigned char c) { return IsPrintableText(c) && c != ' '; }) &&
         text.find('@') != std::string_view::npos && text.find('.') != std::string_view::npos;
}

bool IsValidCharacterName(std::string_view name) {
  return LengthIn(name, kMinCharacterNameLength, kMaxCharacterNameLength) && AllOf(name, IsLetter);
}

std::string CharacterNameCase(std::string_view name) {
  std::string out(name);
  for (size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    // The first letter is raised and every later one lowered, so "mArIo" becomes "Mario".
    if (i == 0 && c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 'a' + 'A');
    if (i > 0 && c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool IsValidNewLook(const CharacterLook& look) {
  // The look fields are signed, so both bounds are checked; a value equal to its count, such as
  // Skin == kSkinCount, is refused.
  return look.Gender <= 1 && look.Skin >= 0 && look.Skin < kSkinCount && look.HairStyle >= 0 &&
         look.HairStyle < kHairStyleCount && look.HairColour >= 0 &&
         look.HairColour < kHairColourCount;
}
