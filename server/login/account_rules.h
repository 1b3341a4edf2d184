#pragma once

// What the dev server accepts in account and character requests. Names are identifiers and
// admit letters only, as the client's fields do; free texts (full name, location, e-mail)
// admit any printable character, since the client's typing masks are a convenience of its
// fields, not a promise about what arrives; passwords admit any printable ASCII character,
// since only their hash is kept.

#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/look_codec.h"
#include "server/store/character_record.h"

inline constexpr size_t kMinAccountNameLength = 3;
inline constexpr size_t kMaxAccountNameLength = 15;
inline constexpr size_t kMinPasswordLength = 4;
inline constexpr size_t kMaxPasswordLength = 15;
inline constexpr size_t kMaxFullNameLength = 30;
inline constexpr size_t kMaxLocationLength = 15;
inline constexpr size_t kMinEmailLength = 6;
inline constexpr size_t kMaxEmailLength = 30;
inline constexpr size_t kMinCharacterNameLength = 4;
inline constexpr size_t kMaxCharacterNameLength = 13;
inline constexpr size_t kMaxCharacters = 3;

bool IsValidAccountName(std::string_view name);
bool IsValidPassword(std::string_view password);
bool IsValidFullName(std::string_view text);
bool IsValidLocation(std::string_view text);
// Long enough, with an at sign and a full stop, and no blank.
bool IsValidEmail(std::string_view text);
bool IsValidCharacterName(std::string_view name);
// As the client shows names: the first letter upper case, the others lower case.
std::string CharacterNameCase(std::string_view name);
// Gender 0 or 1, skin, hair style and colour within their counts.
bool IsValidNewLook(const CharacterLook& look);
