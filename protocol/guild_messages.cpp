/*
 * Reads and writes the bit payloads of the guild messages. Each reader pulls fields in wire order
 * from a TBitStream and passes the result to IfComplete, so a payload that runs short yields none.
 * Each writer checks codes, counts and text lengths against their fields before or while writing
 * into a fresh payload from NewPayload. It returns null on the first misfit and a padded stream
 * otherwise. The width constants below serve both directions, so a reader and its writer agree
 * only while they use the same constants in the same order. What follows a code depends on that
 * code, and codes with no case carry nothing more.
 */
#include "protocol/guild_messages.h"

#include "protocol/field_codecs.h"
#include "protocol/messages.h"

namespace {

// Width of management codes, lookup and management result codes, and the codes of kinds 67 and
// 120; 4 bits carry 0 to 15.
constexpr int32_t kCodeBits = 4;
// Join, leave and create use values 0 to 2; value 3 also fits and is written and read with nothing
// after it.
constexpr int32_t kMembershipCodeBits = 2;
// Width for recruiter and member names; the writers pair it with the limit kMaxRecruiterName, 15.
constexpr int32_t kRecruiterBits = 4;
constexpr int32_t kNameBits = 5;
constexpr int32_t kDescriptionBits = 8;
constexpr int32_t kRankBits = 4;
// The deposit writer refuses any amount from 2^31 = 2147483648 up, since 31 bits stop at
// 2147483647.
constexpr int32_t kGoldBits = 31;
// A 16-bit count could announce 65535 lines; the reader refuses anything above kMaxLookupLines
// before reading a single line.
constexpr int32_t kLineCountBits = 16;
constexpr int32_t kLineBits = 6;

// Compares the byte size inclusively: with kMaxGuildName a 31-byte name passes and a 32-byte one
// fails.
bool Fits(const std::string& text, size_t limit) {
  return text.size() <= limit;
}

}  // namespace

std::optional<GuildLookup> ReadGuildLookup(TBitStream& p) {
  GuildLookup lookup;
  // One bit: false asks for the guild's details, true for its members.
  lookup.Members = p.ReadBool();
  lookup.Tag = ReadTag(p);
  return IfComplete(p, std::move(lookup));
}

std::optional<GuildMembershipRequest> ReadGuildMembershipRequest(TBitStream& p) {
  GuildMembershipRequest request;
  request.Code = static_cast<uint8_t>(p.ReadBits(kMembershipCodeBits));
  // Leave and the spare value 3 carry only the code, so nothing more is read for them.
  if (request.Code == guild_membership::kJoin) {
    request.Tag = ReadTag(p);
    request.Recruiter = ReadStr(p, kRecruiterBits);
  } else if (request.Code == guild_membership::kCreate) {
    request.Tag = ReadTag(p);
    request.Name = ReadStr(p, kNameBits);
    request.Description = ReadStr(p, kDescriptionBits);
  }
  return IfComplete(p, std::move(request));
}

std::optional<GuildManageRequest> ReadGuildManageRequest(TBitStream& p) {
  GuildManageRequest request;
  request.Code = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  switch (request.Code) {
    case guild_manage::kDescription:
      request.Description = ReadStr(p, kDescriptionBits);
      break;
    case guild_manage::kRankNames: {
      // The count can announce up to 15 names. The loop stops once the stream is exhausted, so a
      // count beyond the payload cannot keep it reading, and IfComplete then rejects the short
      // payload.
      const uint32_t count = p.ReadBits(kRankBits);
      for (uint32_t i = 0; i < count && !p.Exhausted(); ++i) {
        request.RankNames.push_back(ReadStr(p, kNameBits));
      }
      break;
    }
    case guild_manage::kAssign:
      request.Member = ReadStr(p, kRecruiterBits);
      // The wire holds rank minus one, so wire values 0 to 15 become ranks 1 to 16.
      request.Rank = static_cast<uint8_t>(p.ReadBits(kRankBits) + 1);
      break;
    case guild_manage::kRemove:
      request.Member = ReadStr(p, kRecruiterBits);
      break;
    default:
      break;
  }
  return IfComplete(p, std::move(request));
}

std::optional<uint32_t> ReadGuildDeposit(TBitStream& p) {
  const uint32_t gold = p.ReadBits(kGoldBits);
  return IfComplete(p, gold);
}

std::optional<GuildJoinAnswer> ReadGuildJoinAnswer(TBitStream& p) {
  GuildJoinAnswer answer;
  answer.Accept = p.ReadBool();
  answer.Applicant = ReadName(p);
  return IfComplete(p, std::move(answer));
}

std::optional<GuildMembership> ReadGuildMembership(TBitStream& p) {
  GuildMembership membership;
  // Kind 0 and the spare kind 3 carry nothing more, kind 1 a name, tag, rank and rank name, kind 2
  // only the rank and its name.
  membership.Kind = static_cast<uint8_t>(p.ReadBits(2));
  if (membership.Kind == 1) {
    membership.Name = ReadStr(p, kNameBits);
    membership.Tag = ReadTag(p);
  }
  if (membership.Kind == 1 || membership.Kind == 2) {
    membership.Rank = static_cast<uint8_t>(p.ReadBits(kRankBits));
    membership.RankName = ReadStr(p, kNameBits);
  }
  return IfComplete(p, std::move(membership));
}

std::optional<GuildLookupResult> ReadGuildLookupResult(TBitStream& p) {
  GuildLookupResult result;
  result.Code = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  if (result.Code == 0) {
    const uint32_t count = p.ReadBits(kLineCountBits);
    // A count past what a page can hold is not believed.
    if (count > kMaxLookupLines) return std::nullopt;
    for (uint32_t i = 0; i < count && !p.Exhausted(); ++i) {
      result.Lines.push_back(ReadStr(p, kLineBits));
    }
  }
  return IfComplete(p, std::move(result));
}

std::optional<GuildManageResult> ReadGuildManageResult(TBitStream& p) {
  GuildManageResult result;
  result.Code = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  result.Result = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  return IfComplete(p, result);
}

std::optional<uint8_t> ReadGuildCode(TBitStream& p) {
  const auto code = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  return IfComplete(p, code);
}

std::optional<std::string> ReadGuildApplicant(TBitStream& p) {
  std::string name = ReadName(p);
  return IfComplete(p, std::move(name));
}

std::unique_ptr<TBitStream> GuildLookupPayload(const GuildLookup& lookup) {
  auto p = NewPayload();
  p->WriteBool(lookup.Members);
  // WriteTag can refuse after the bool is already written; the partly filled payload is dropped
  // with the null return.
  if (!WriteTag(*p, lookup.Tag)) return nullptr;
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> GuildMembershipRequestPayload(const GuildMembershipRequest& r) {
  // Checked before anything is written; a code such as 4 would otherwise lose its top bit.
  if (!FitsBits(r.Code, kMembershipCodeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(r.Code, kMembershipCodeBits);
  if (r.Code == guild_membership::kJoin) {
    // The recruiter's length and the tag are both checked before the recruiter goes in, so a
    // refusal never leaves a half-written payload in use.
    if (!Fits(r.Recruiter, kMaxRecruiterName) || !WriteTag(*p, r.Tag)) return nullptr;
    WriteStr(*p, r.Recruiter, kRecruiterBits);
  } else if (r.Code == guild_membership::kCreate) {
    if (!Fits(r.Name, kMaxGuildName) || !Fits(r.Description, kMaxGuildDescription) ||
        !WriteTag(*p, r.Tag)) {
      return nullptr;
    }
    WriteStr(*p, r.Name, kNameBits);
    WriteStr(*p, r.Description, kDescriptionBits);
  }
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> GuildManageRequestPayload(const GuildManageRequest& r) {
  if (!FitsBits(r.Code, kCodeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(r.Code, kCodeBits);
  switch (r.Code) {
    case guild_manage::kDescription:
      if (!Fits(r.Description, kMaxGuildDescription)) return nullptr;
      WriteStr(*p, r.Description, kDescriptionBits);
      break;
    case guild_manage::kRankNames:
      // Sixteen names would need a fifth bit and are refused; fifteen is the most the count
      // carries.
      if (!FitsBits(r.RankNames.size(), kRankBits)) return nullptr;
      p->WriteBits(static_cast<uint32_t>(r.RankNames.size()), kRankBits);
      for (const std::string& name : r.RankNames) {
        // Checked name by name while writing; one name that is too long discards the whole
        // payload.
        if (!Fits(name, kMaxGuildName)) return nullptr;
        WriteStr(*p, name, kNameBits);
      }
      break;
    case guild_manage::kAssign:
      // Rank 0 is refused before the subtraction, whose unsigned result would wrap. Rank 16 writes
      // 15, while rank 17 would write 16 and is refused.
      if (!Fits(r.Member, kMaxRecruiterName) || r.Rank < 1 || !FitsBits(r.Rank - 1u, kRankBits)) {
        return nullptr;
      }
      WriteStr(*p, r.Member, kRecruiterBits);
      p->WriteBits(r.Rank - 1u, kRankBits);
      break;
    case guild_manage::kRemove:
      if (!Fits(r.Member, kMaxRecruiterName)) return nullptr;
      WriteStr(*p, r.Member, kRecruiterBits);
      break;
    default:
      break;
  }
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> GuildDepositPayload(uint32_t gold) {
  if (!FitsBits(gold, kGoldBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(gold, kGoldBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> GuildJoinAnswerPayload(const GuildJoinAnswer& answer) {
  auto p = NewPayload();
  p->WriteBool(answer.Accept);
  if (!WriteName(*p, answer.Applicant)) return nullptr;
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> GuildMembershipPayload(const GuildMembership& m) {
  // The names are checked whatever the kind, even for kinds that never write them.
  if (!FitsBits(m.Kind, 2) || !FitsBits(m.Rank, kRankBits) || !Fits(m.Name, kMaxGuildName) ||
      !Fits(m.RankName, kMaxGuildName)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(m.Kind, 2);
  if (m.Kind == 1) {
    WriteStr(*p, m.Name, kNameBits);
    // The tag is the only field tested mid-write; if it is refused, the payload is dropped.
    if (!WriteTag(*p, m.Tag)) return nullptr;
  }
  if (m.Kind == 1 || m.Kind == 2) {
    p->WriteBits(m.Rank, kRankBits);
    WriteStr(*p, m.RankName, kNameBits);
  }
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> GuildLookupResultPayload(const GuildLookupResult& result) {
  // Capping at kMaxLookupLines keeps every written count one the reader accepts, and 1000 fits the
  // 16-bit count field.
  if (!FitsBits(result.Code, kCodeBits) || result.Lines.size() > kMaxLookupLines) return nullptr;
  auto p = NewPayload();
  p->WriteBits(result.Code, kCodeBits);
  if (result.Code == 0) {
    // The count comes first, then the lines, the same order the reader expects.
    p->WriteBits(static_cast<uint32_t>(result.Lines.size()), kLineCountBits);
    for (const std::string& line : result.Lines) {
      if (!Fits(line, kMaxLookupLine)) return nullptr;
      WriteStr(*p, line, kLineBits);
    }
  }
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> GuildManageResultPayload(const GuildManageResult& result) {
  // Both codes are checked before either is written.
  if (!FitsBits(result.Code, kCodeBits) || !FitsBits(result.Result, kCodeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(result.Code, kCodeBits);
  p->WriteBits(result.Result, kCodeBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> GuildCodePayload(uint8_t code) {
  if (!FitsBits(code, kCodeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(code, kCodeBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> GuildApplicantPayload(const std::string& name) {
  auto p = NewPayload();
  // The name's codec alone decides; a name it refuses yields no payload.
  if (!WriteName(*p, name)) return nullptr;
  return Padded(std::move(p));
}
