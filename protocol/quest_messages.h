#pragma once

// Quests on the wire. Server kind 109 opens (code 0) or closes (code 1) a quest dialogue: the
// reply context the answer must carry back, the title, the text lines ("\n" alone ends a
// page) and the answers to pick from. Server kind 110 lists the player's quests. Client kind 71
// answers a dialogue: the reply context as it came, each number cut to its field, and the
// index of the answer.
// Readers are pure: none when the payload ends early. Counts are bounded by their escaped
// widths, and reading stops where the payload ends, so nothing grows past what arrived.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/bit_stream.h"

namespace quest_dialogue_code {
inline constexpr uint8_t kOpen = 0;
inline constexpr uint8_t kClose = 1;
}  // namespace quest_dialogue_code

// The widths of the reply context as the answer carries it back.
inline constexpr std::array<int32_t, 4> kQuestContextBits = {30, 16, 8, 8};
inline constexpr size_t kMaxQuestText = 255;  // Str8

using QuestReplyContext = std::array<uint32_t, 4>;

// Server kind 109.
struct QuestDialogue {
  uint8_t Code = quest_dialogue_code::kOpen;  // U4
  // Code 0 only from here on.
  QuestReplyContext Context{};
  std::string Title;
  std::vector<std::string> Lines;
  std::vector<std::string> Answers;
};

// One quest of server kind 110.
struct QuestRecord {
  uint8_t State = 0;        // U2: 0 in progress, any other finished
  std::string Name;         // Str6
  std::string Description;  // Str7
  uint8_t Icon = 0;         // U4
  std::string Progress;     // Str5
};

// Client kind 71.
struct QuestAnswer {
  QuestReplyContext Context{};
  uint8_t Answer = 0;
};

std::optional<QuestDialogue> ReadQuestDialogue(TBitStream& payload);
std::optional<std::vector<QuestRecord>> ReadQuestProgress(TBitStream& payload);
std::optional<QuestAnswer> ReadQuestAnswer(TBitStream& payload);

// Padded, ready to queue; none when a number, a text or a count does not fit its field.
std::unique_ptr<TBitStream> QuestDialoguePayload(const QuestDialogue& dialogue);
std::unique_ptr<TBitStream> QuestProgressPayload(const std::vector<QuestRecord>& quests);
// Each context number is sent as its low bits, as the client echoes what it was given.
std::unique_ptr<TBitStream> QuestAnswerPayload(const QuestAnswer& answer);
