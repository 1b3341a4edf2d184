#pragma once

// A payload built and read back, and the same payload cut short at every byte, which must
// read as nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "library/bit_stream.h"

template <typename T>
using Reader = std::function<std::optional<T>(TBitStream&)>;

template <typename T>
std::optional<T> RoundTrip(const std::unique_ptr<TBitStream>& payload, const Reader<T>& read) {
  if (!payload) return std::nullopt;
  payload->Seek(0);
  return read(*payload);
}

template <typename T>
void ExpectCutReadsNothing(const std::unique_ptr<TBitStream>& payload, const Reader<T>& read) {
  ASSERT_NE(payload, nullptr);
  payload->Seek(0);
  const std::vector<uint8_t> bytes = payload->ReadAll();
  for (size_t length = 0; length < bytes.size(); ++length) {
    TBitStream cut(0, 8, 8);
    cut.WriteBlock(bytes.data(), length);
    cut.Seek(0);
    EXPECT_FALSE(read(cut)) << "cut to " << length << " of " << bytes.size();
  }
}
