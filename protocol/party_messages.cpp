/*
 * Reads and writes the party messages over a bit stream. Members share one layout: name, 5-bit hit
 * point share, 7-bit level and an Esc(8, 16, 24) id. The single-member and full-list messages both
 * use it, and bare ids reuse the escaped form through IdPayload. The writers check each field
 * before writing, except the name-only messages, which rely on WriteName refusing. Each reader
 * ends in IfComplete, so a short payload gives none.
 */
#include "protocol/party_messages.h"

#include "protocol/field_codecs.h"
#include "protocol/messages.h"

namespace {

constexpr int32_t kCodeBits = 4;
constexpr int32_t kShareBits = 5;
constexpr int32_t kLevelBits = 7;

// This reader, FitsMemberId and WriteMember must keep the same widths 8, 16, 24, or an id written
// by one end is misread at the other.
uint32_t ReadMemberId(TBitStream& p) {
  return p.ReadEscaped(8, 16, 24);
}
bool FitsMemberId(uint32_t id) {
  return FitsEscaped(id, {8, 16, 24});
}

PartyMemberInfo ReadMember(TBitStream& p) {
  PartyMemberInfo member;
  member.Name = ReadName(p);
  // The 5-bit field holds 0..31. The 0..20 range of shares is enforced neither here nor in the
  // writer.
  member.HpShare = static_cast<uint8_t>(p.ReadBits(kShareBits));
  member.Level = static_cast<uint8_t>(p.ReadBits(kLevelBits));
  member.Id = ReadMemberId(p);
  return member;
}

bool FitsMember(const PartyMemberInfo& m) {
  // Level takes 7 bits, so 127 fits and 128 makes the payload none.
  return IsNameEncodable(m.Name) && FitsBits(m.HpShare, kShareBits) &&
         FitsBits(m.Level, kLevelBits) && FitsMemberId(m.Id);
}

void WriteMember(TBitStream& p, const PartyMemberInfo& m) {
  WriteName(p, m.Name);
  p.WriteBits(m.HpShare, kShareBits);
  p.WriteBits(m.Level, kLevelBits);
  p.WriteEscaped(m.Id, 8, 16, 24);
}

std::unique_ptr<TBitStream> IdPayload(uint32_t id) {
  if (!FitsMemberId(id)) return nullptr;
  auto p = NewPayload();
  p->WriteEscaped(id, 8, 16, 24);
  return Padded(std::move(p));
}

}  // namespace

std::optional<uint8_t> ReadPartyRefusal(TBitStream& p) {
  return IfComplete(p, static_cast<uint8_t>(p.ReadBits(kCodeBits)));
}

std::optional<PartyQuestion> ReadPartyQuestion(TBitStream& p) {
  PartyQuestion question;
  question.Invitation = p.ReadBool();
  question.Name = ReadName(p);
  return IfComplete(p, std::move(question));
}

std::optional<PartyMemberInfo> ReadPartyMemberJoined(TBitStream& p) {
  PartyMemberInfo member = ReadMember(p);
  return IfComplete(p, std::move(member));
}

std::optional<uint32_t> ReadPartyMemberLeft(TBitStream& p) {
  return IfComplete(p, ReadMemberId(p));
}

std::optional<PartyJoined> ReadPartyJoined(TBitStream& p) {
  PartyJoined joined;
  joined.OwnId = ReadMemberId(p);
  // The member count uses its own escaped widths 4, 8, 24, unlike the ids. PartyJoinedPayload
  // writes it with the same triple.
  const uint32_t count = p.ReadEscaped(4, 8, 24);
  // The count is outside input: members are read one by one until the payload ends, so no
  // more are ever kept than the payload holds.
  for (uint32_t i = 0; i < count && !p.Exhausted(); ++i) {
    PartyMemberInfo member = ReadMember(p);
    // A member cut off by the end of the payload is not kept.
    if (p.Exhausted()) break;
    joined.Members.push_back(std::move(member));
  }
  return IfComplete(p, std::move(joined));
}

// No count is on the wire. The caller passes the size of its own party, and that many 5-bit shares
// are read while the payload lasts; for example, 3 members take 15 bits.
std::optional<std::vector<uint8_t>> ReadPartyHp(TBitStream& p, size_t members) {
  std::vector<uint8_t> shares;
  for (size_t i = 0; i < members && !p.Exhausted(); ++i) {
    shares.push_back(static_cast<uint8_t>(p.ReadBits(kShareBits)));
  }
  return IfComplete(p, std::move(shares));
}

std::optional<PartyAnswer> ReadPartyAnswer(TBitStream& p) {
  PartyAnswer answer;
  answer.Invitation = p.ReadBool();
  answer.Accept = p.ReadBool();
  answer.Name = ReadName(p);
  return IfComplete(p, std::move(answer));
}

std::optional<uint32_t> ReadRemoveMemberRequest(TBitStream& p) {
  return IfComplete(p, ReadMemberId(p));
}

std::unique_ptr<TBitStream> PartyRefusalPayload(uint8_t code) {
  if (!FitsBits(code, kCodeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(code, kCodeBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> PartyQuestionPayload(const PartyQuestion& question) {
  auto p = NewPayload();
  p->WriteBool(question.Invitation);
  // WriteName's refusal is the only check here. The payload already started is freed with the null
  // return.
  if (!WriteName(*p, question.Name)) return nullptr;
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> PartyMemberJoinedPayload(const PartyMemberInfo& member) {
  if (!FitsMember(member)) return nullptr;
  auto p = NewPayload();
  WriteMember(*p, member);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> PartyMemberLeftPayload(uint32_t id) {
  return IdPayload(id);
}

std::unique_ptr<TBitStream> PartyJoinedPayload(const PartyJoined& joined) {
  // The own id and the member count are checked against their escaped widths, and every member is
  // checked, before the first bit is written.
  if (!FitsMemberId(joined.OwnId) || !FitsEscaped(joined.Members.size(), {4, 8, 24})) {
    return nullptr;
  }
  for (const PartyMemberInfo& member : joined.Members) {
    if (!FitsMember(member)) return nullptr;
  }
  auto p = NewPayload();
  p->WriteEscaped(joined.OwnId, 8, 16, 24);
  p->WriteEscaped(static_cast<uint32_t>(joined.Members.size()), 4, 8, 24);
  for (const PartyMemberInfo& member : joined.Members) WriteMember(*p, member);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> PartyHpPayload(const std::vector<uint8_t>& shares) {
  for (uint8_t share : shares) {
    if (!FitsBits(share, kShareBits)) return nullptr;
  }
  auto p = NewPayload();
  for (uint8_t share : shares) p->WriteBits(share, kShareBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> PartyAnswerPayload(const PartyAnswer& answer) {
  auto p = NewPayload();
  p->WriteBool(answer.Invitation);
  p->WriteBool(answer.Accept);
  if (!WriteName(*p, answer.Name)) return nullptr;
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> RemoveMemberRequestPayload(uint32_t id) {
  return IdPayload(id);
}
