#pragma once

// The character's own services: renaming it at the server's request (client kind 69, server
// kind 106), reputation verdicts (112), the registration office's marriage approvals and
// divorces (78, 118), the wedding at a priest (79) and the news of a marriage (119), the
// detailed experience figures (87) and the server's tables (107). Readers are pure: none when
// the payload ends early.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/bit_stream.h"

// Kind 106 and 108 codes: 0 asks for a name; the others answer a rename.
namespace rename_code {
inline constexpr uint8_t kAsk = 0;
inline constexpr uint8_t kNameTaken = 1;
inline constexpr uint8_t kNameRefused = 2;
inline constexpr uint8_t kCannotRename = 3;
inline constexpr uint8_t kRenamed = 5;
}  // namespace rename_code

// Kind 112 codes.
namespace reputation_code {
inline constexpr uint8_t kDone = 0;
inline constexpr uint8_t kWait = 1;
inline constexpr uint8_t kIgnored = 2;
inline constexpr uint8_t kFailed = 3;
}  // namespace reputation_code

// Client kind 78 modes and kind 118 codes.
namespace registration {
inline constexpr uint8_t kMarriage = 0;
inline constexpr uint8_t kDivorce = 1;

inline constexpr uint8_t kDone = 0;
inline constexpr uint8_t kNoSuchCharacter = 1;
inline constexpr uint8_t kNotPermitted = 2;  // may not marry this player / divorce
inline constexpr uint8_t kNotAllowed = 3;    // may not marry anyone / not married to this one
inline constexpr uint8_t kNoGold = 4;
inline constexpr uint8_t kAlreadyMarried = 5;
}  // namespace registration

// The partner's name of kind 78 is a Str4: at most 15 characters.
inline constexpr int32_t kPartnerNameWidth = 4;

struct RegistrationRequest {
  uint8_t Mode = registration::kMarriage;
  std::string Partner;
};

struct RegistrationResult {
  uint8_t Mode = registration::kMarriage;
  uint8_t Code = 0;
};

// Kind 119: a marriage with the named spouse, or a divorce.
struct MarriageNews {
  bool Divorced = false;
  std::string Spouse;
};

// Kind 87 in wire order: total, next level, still needed, today, the average per hour in
// total and today, the best and the last kill.
inline constexpr size_t kExperienceFigures = 8;
struct ExperienceDetails {
  std::array<uint32_t, kExperienceFigures> Figures{};
};
// The largest figure each field carries.
uint32_t ExperienceFigureLimit(size_t index);

// Kind 107: a table the client shows as its list box. Column 0 holds the heading.
struct ListWindowColumn {
  uint16_t X = 0;      // 10 bits
  uint16_t Width = 0;  // 10 bits; 0: texts are not shortened
};
struct ListWindowEntry {
  uint8_t Column = 0;  // 4 bits
  std::string Text;    // Str7
  uint8_t Translucency = 0;
  std::optional<uint32_t> Colour;  // 0xBBGGRR
};

// A one-field code (kinds 106, 108 and 112).
std::optional<uint8_t> ReadServiceCode(TBitStream& payload);
std::optional<RegistrationResult> ReadRegistrationResult(TBitStream& payload);
std::optional<MarriageNews> ReadMarriageNews(TBitStream& payload);
std::optional<ExperienceDetails> ReadExperienceDetails(TBitStream& payload);

// Requests, as the server reads them.
std::optional<std::string> ReadRenameRequest(TBitStream& payload);
std::optional<RegistrationRequest> ReadRegistrationRequest(TBitStream& payload);
std::optional<uint32_t> ReadWeddingRequest(TBitStream& payload);

// Padded, ready to queue; none when a value does not fit its field or a name cannot be
// encoded. Experience figures past their field are sent as the largest that fits.
std::unique_ptr<TBitStream> ServiceCodePayload(uint8_t code);
std::unique_ptr<TBitStream> RegistrationResultPayload(const RegistrationResult& result);
std::unique_ptr<TBitStream> MarriageNewsPayload(const MarriageNews& news);
std::unique_ptr<TBitStream> ExperienceDetailsPayload(const ExperienceDetails& details);
std::unique_ptr<TBitStream> ListWindowPayload(const std::vector<ListWindowColumn>& columns,
                                              const std::vector<ListWindowEntry>& entries);
std::unique_ptr<TBitStream> RenameRequestPayload(std::string_view name);
std::unique_ptr<TBitStream> RegistrationRequestPayload(const RegistrationRequest& request);
std::unique_ptr<TBitStream> WeddingRequestPayload(uint32_t npc_ref);
