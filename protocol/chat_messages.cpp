/*
 * Reads and writes chat: the player's chat line and the private, channel and undelivered messages
 * the server passes on. Readers test p.Exhausted() after the last field instead of using
 * IfComplete. Writers refuse values too wide for their fields before building a padded payload.
 */
#include "protocol/chat_messages.h"

#include "protocol/field_codecs.h"
#include "protocol/messages.h"

namespace {

// An empty sender is accepted without consulting the name codec.
bool SenderFits(const std::string& name) {
  return name.empty() || IsNameEncodable(name);
}

}  // namespace

std::optional<std::string> ReadChatRequest(TBitStream& p) {
  // The length is sent minus one, so the 7 bits cover 1 to 128 characters.
  const uint32_t length = p.ReadBits(7) + 1;
  std::string text;
  // The loop stops as soon as the stream runs out, so a short payload is not read further. The
  // check after the loop then turns that case into none.
  for (uint32_t i = 0; i < length && !p.Exhausted(); ++i) {
    text.push_back(static_cast<char>(p.ReadBits(8)));
  }
  if (p.Exhausted()) return std::nullopt;
  return text;
}

std::optional<PrivateMessage> ReadPrivateMessage(TBitStream& p) {
  PrivateMessage message;
  message.Sender = ReadName(p);
  message.Text = ReadHuff(p);
  if (p.Exhausted()) return std::nullopt;
  return message;
}

std::optional<ChannelMessage> ReadChannelMessage(TBitStream& p) {
  ChannelMessage message;
  message.Channel = static_cast<uint8_t>(p.ReadBits(3));
  message.Sender = ReadName(p);
  message.Text = ReadHuff(p);
  if (p.Exhausted()) return std::nullopt;
  return message;
}

std::optional<UndeliveredMessage> ReadUndeliveredMessage(TBitStream& p) {
  UndeliveredMessage message;
  message.Partner = ReadStr(p, 4);
  message.Code = static_cast<uint8_t>(p.ReadBits(4));
  if (p.Exhausted()) return std::nullopt;
  return message;
}

std::unique_ptr<TBitStream> ChatRequestPayload(const std::string& text) {
  if (text.empty() || text.size() > kMaxChatRequestLength) return nullptr;
  auto p = NewPayload();
  // "hi" goes out as a length field of 1 followed by two 8-bit characters.
  p->WriteBits(static_cast<uint32_t>(text.size() - 1), 7);
  for (char c : text) p->WriteBits(static_cast<uint8_t>(c), 8);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> PrivateMessagePayload(const PrivateMessage& message) {
  if (!SenderFits(message.Sender) || message.Text.size() > kMaxHuffLength) return nullptr;
  auto p = NewPayload();
  WriteName(*p, message.Sender);
  WriteHuff(*p, message.Text);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> ChannelMessagePayload(const ChannelMessage& message) {
  // The channel must fit its 3 bits, so 0 to 7.
  if (message.Channel > 7 || !SenderFits(message.Sender) || message.Text.size() > kMaxHuffLength) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(message.Channel, 3);
  WriteName(*p, message.Sender);
  WriteHuff(*p, message.Text);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> UndeliveredMessagePayload(const UndeliveredMessage& message) {
  // A Str4 name holds at most 15 characters, and the 4-bit code also tops out at 15.
  if (message.Partner.size() > 15 || message.Code > 15) return nullptr;
  auto p = NewPayload();
  WriteStr(*p, message.Partner, 4);
  p->WriteBits(message.Code, 4);
  return Padded(std::move(p));
}
