#include "server/login/character_list.h"

#include <algorithm>

#include "protocol/field_codecs.h"
#include "protocol/look_codec.h"
#include "server/login/account_rules.h"

void WriteCharacterList(TBitStream& stream, const std::vector<CharacterRecord>& characters) {
  const size_t count = std::min(characters.size(), kMaxCharacters);
  stream.WriteBits(static_cast<uint32_t>(count), 2);
  for (size_t i = 0; i < count; ++i) {
    const CharacterRecord& c = characters[i];
    // Stored names passed the name rules; one edited by hand into something the codec cannot
    // carry goes as an empty name rather than breaking the list.
    if (!WriteName(stream, c.Name)) WriteName(stream, "");
    stream.WriteBits(std::min<uint32_t>(c.Level, 127), 7);
    WriteLook(stream, c.Look);
  }
}
