/*
 * Fills 55 words from the seed by a fixed recurrence; each draw steps Index round that ring, XORs
 * in the word 31 places ahead and reduces the result modulo n.
 */
#include "library/rn_gen.h"

#include "library/wire_constants.h"

void RN_Gen::Seed(uint32_t seed) {
  Index = 0;
  State[0] = seed;
  State[1] = kRNGenSecondWord;
  for (int32_t i = 2; i < kWords; ++i) State[i] = State[i - 1] * 11 + ((State[i - 2] * 19) >> 4);
}

uint32_t RN_Gen::Next(uint32_t n) {
  if (++Index == kWords) Index = 0;
  int32_t partner = Index < 24 ? Index + 31 : Index - 24;
  State[Index] ^= State[partner];
  return n == 0 ? 0 : State[Index] % n;
}

uint8_t RN_Gen::NextByte() {
  if (Next(4) == 1) Next(100);
  return static_cast<uint8_t>(Next(256));
}
