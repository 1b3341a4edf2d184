#pragma once

// The 32-bit machine identity the server hands out, kept in the platform's identity store
// as an 8-byte masked record with a check value.

#include <array>
#include <cstdint>

#include "platform/platform.h"

std::array<uint8_t, 8> MaskIdentity(uint32_t id);
// The identity of a record, or 0 when its check fails.
uint32_t UnmaskIdentity(const std::array<uint8_t, 8>& record);

// The stored identity, or 0 when there is none or the record is not exactly 8 valid bytes.
uint32_t GetZOID(platform::IdentityStore& store);
// 0 when stored, 1 when the store cannot be written.
int SetZOID(platform::IdentityStore& store, uint32_t id);
