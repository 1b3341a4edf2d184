/*
 * Encodes and decodes the quest dialogue, the quest progress list and the answer to a dialogue. A
 * dialogue is a 4-bit code; only the open code adds four escaped context numbers, a title, and
 * escaped-count lists of lines and answers, all texts with 8-bit lengths. The answer travels the
 * other way, with its context as fixed-width fields from kQuestContextBits instead of escaped
 * ones. The small helpers keep each escaped pair in one table, so reading, checking and writing
 * use the same widths.
 */
#include "protocol/quest_messages.h"

#include "protocol/field_codecs.h"
#include "protocol/messages.h"

namespace {

constexpr int32_t kCodeBits = 4;
constexpr int32_t kTextBits = 8;
constexpr int32_t kStateBits = 2;
constexpr int32_t kNameBits = 6;
constexpr int32_t kDescriptionBits = 7;
constexpr int32_t kIconBits = 4;
constexpr int32_t kProgressBits = 5;
constexpr int32_t kAnswerBits = 8;

// The escaped widths of the four context numbers, the line count, the answer count and the
// quest count.
constexpr int32_t kContextWidths[4][2] = {{22, 30}, {8, 16}, {5, 10}, {5, 10}};
constexpr int32_t kLineCount[2] = {6, 10};
constexpr int32_t kAnswerCount[2] = {3, 6};
constexpr int32_t kQuestCount[2] = {8, 16};

uint32_t ReadEsc(TBitStream& p, const int32_t (&w)[2]) {
  return p.ReadEscaped(w[0], w[1]);
}
bool FitsEsc(uint64_t value, const int32_t (&w)[2]) {
  return FitsEscaped(value, {w[0], w[1]});
}
void WriteEsc(TBitStream& p, uint32_t value, const int32_t (&w)[2]) {
  p.WriteEscaped(value, w[0], w[1]);
}

std::vector<std::string> ReadTexts(TBitStream& p, uint32_t count) {
  std::vector<std::string> texts;
  // The count comes from the payload, so texts are read only while the payload lasts and no space
  // is reserved for them.
  for (uint32_t i = 0; i < count && !p.Exhausted(); ++i) texts.push_back(ReadStr(p, kTextBits));
  return texts;
}

bool TextsFit(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    if (text.size() > kMaxQuestText) return false;
  }
  return true;
}

}  // namespace

std::optional<QuestDialogue> ReadQuestDialogue(TBitStream& p) {
  QuestDialogue dialogue;
  dialogue.Code = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  if (dialogue.Code == quest_dialogue_code::kOpen) {
    for (size_t i = 0; i < dialogue.Context.size(); ++i) {
      // Row i of kContextWidths belongs to context number i, so the loop over Context relies on
      // the table's four rows.
      dialogue.Context[i] = ReadEsc(p, kContextWidths[i]);
    }
    dialogue.Title = ReadStr(p, kTextBits);
    // Each count is read just before its texts, in the order the writer uses: title, line count,
    // lines, answer count, answers.
    dialogue.Lines = ReadTexts(p, ReadEsc(p, kLineCount));
    dialogue.Answers = ReadTexts(p, ReadEsc(p, kAnswerCount));
  }
  return IfComplete(p, std::move(dialogue));
}

std::optional<std::vector<QuestRecord>> ReadQuestProgress(TBitStream& p) {
  const uint32_t count = ReadEsc(p, kQuestCount);
  std::vector<QuestRecord> quests;
  for (uint32_t i = 0; i < count && !p.Exhausted(); ++i) {
    QuestRecord quest;
    quest.State = static_cast<uint8_t>(p.ReadBits(kStateBits));
    quest.Name = ReadStr(p, kNameBits);
    quest.Description = ReadStr(p, kDescriptionBits);
    quest.Icon = static_cast<uint8_t>(p.ReadBits(kIconBits));
    quest.Progress = ReadStr(p, kProgressBits);
    quests.push_back(std::move(quest));
  }
  return IfComplete(p, std::move(quests));
}

std::optional<QuestAnswer> ReadQuestAnswer(TBitStream& p) {
  QuestAnswer answer;
  for (size_t i = 0; i < answer.Context.size(); ++i) {
    // These are plain fixed widths, not escaped ones, matching QuestAnswerPayload.
    answer.Context[i] = p.ReadBits(kQuestContextBits[i]);
  }
  answer.Answer = static_cast<uint8_t>(p.ReadBits(kAnswerBits));
  return IfComplete(p, answer);
}

std::unique_ptr<TBitStream> QuestDialoguePayload(const QuestDialogue& dialogue) {
  if (!FitsBits(dialogue.Code, kCodeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(dialogue.Code, kCodeBits);
  // A code other than open carries nothing after itself, so such a dialogue is just 4 bits before
  // padding.
  if (dialogue.Code != quest_dialogue_code::kOpen) return Padded(std::move(p));
  for (size_t i = 0; i < dialogue.Context.size(); ++i) {
    if (!FitsEsc(dialogue.Context[i], kContextWidths[i])) return nullptr;
  }
  // Every text and both counts are checked before any of the body is written, so one answer that
  // is too long gives none instead of a truncated payload.
  if (dialogue.Title.size() > kMaxQuestText || !TextsFit(dialogue.Lines) ||
      !TextsFit(dialogue.Answers) || !FitsEsc(dialogue.Lines.size(), kLineCount) ||
      !FitsEsc(dialogue.Answers.size(), kAnswerCount)) {
    return nullptr;
  }
  for (size_t i = 0; i < dialogue.Context.size(); ++i) {
    WriteEsc(*p, dialogue.Context[i], kContextWidths[i]);
  }
  WriteStr(*p, dialogue.Title, kTextBits);
  WriteEsc(*p, static_cast<uint32_t>(dialogue.Lines.size()), kLineCount);
  for (const std::string& line : dialogue.Lines) WriteStr(*p, line, kTextBits);
  WriteEsc(*p, static_cast<uint32_t>(dialogue.Answers.size()), kAnswerCount);
  for (const std::string& answer : dialogue.Answers) WriteStr(*p, answer, kTextBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> QuestProgressPayload(const std::vector<QuestRecord>& quests) {
  if (!FitsEsc(quests.size(), kQuestCount)) return nullptr;
  auto p = NewPayload();
  WriteEsc(*p, static_cast<uint32_t>(quests.size()), kQuestCount);
  for (const QuestRecord& quest : quests) {
    // Each quest is checked while writing, and a failing quest drops the partly written payload
    // with the null return. The limits are 63 characters for the name, 127 for the description and
    // 31 for progress.
    if (!FitsBits(quest.State, kStateBits) || !FitsBits(quest.Icon, kIconBits) ||
        !FitsBits(quest.Name.size(), kNameBits) ||
        !FitsBits(quest.Description.size(), kDescriptionBits) ||
        !FitsBits(quest.Progress.size(), kProgressBits)) {
      return nullptr;
    }
    p->WriteBits(quest.State, kStateBits);
    WriteStr(*p, quest.Name, kNameBits);
    WriteStr(*p, quest.Description, kDescriptionBits);
    p->WriteBits(quest.Icon, kIconBits);
    WriteStr(*p, quest.Progress, kProgressBits);
  }
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> QuestAnswerPayload(const QuestAnswer& answer) {
  auto p = NewPayload();
  for (size_t i = 0; i < answer.Context.size(); ++i) {
    // Keeps only the field's low bits instead of refusing the value: for a 5-bit field the mask is
    // 31, and a value of 40 goes out as 8.
    const uint32_t mask = (uint32_t{1} << kQuestContextBits[i]) - 1;
    p->WriteBits(answer.Context[i] & mask, kQuestContextBits[i]);
  }
  p->WriteBits(answer.Answer, kAnswerBits);
  return Padded(std::move(p));
}
