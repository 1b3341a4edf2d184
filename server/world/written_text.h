#pragma once

// Letters and posts as players write them: the checks a text must pass before it is kept,
// the text kept as one string of lines joined with '\n', and what goes back on the wire.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/mail_messages.h"

inline constexpr size_t kMinSubjectLength = 3;
inline constexpr size_t kMaxSubjectLength = 124;
// Counted as the client's memo counts: the lines and one per line break between them.
inline constexpr size_t kMinTextLength = 10;
inline constexpr size_t kMaxTextLength = 10000;

// Why the text may not be kept, or null: a subject or a text too short or too long, too many
// lines, or a control character (a line break inside a line would split it when read back).
const char* WrittenTextProblem(const WrittenText& text);

std::string JoinLines(const std::vector<std::string>& lines);
// The lines of a kept text, each cut to what the wire carries, at most kMaxMailLines.
std::vector<std::string> SplitLines(std::string_view body);

// What the wire carries of a kept name and subject: a name the name codec cannot write reads
// as none, a subject is cut to its field.
std::string WireName(const std::string& name);
std::string WireSubject(const std::string& subject);

// Seconds from `then` to `now`, 0..2^30 - 1 (an age field of 30 bits).
uint32_t AgeSeconds(int64_t now, int64_t then);
