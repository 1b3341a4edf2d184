/*
 * Builds and parses the client's hello, and handles the three connection-level server messages.
 * WriteHello and ReadHello mirror each other field by field: a 32-bit tick, three 8-bit version
 * parts, a 32-bit start time and machine identity, a 4-bit adapter count, then six bytes per
 * adapter. HandleConnectionMessage routes the hello reply, the version refusal and the ping. The
 * first two read and reset the connection's PendingConnectAction, so each connect attempt is acted
 * on at most once.
 */
#include "protocol/handshake.h"
#include "protocol/kinds.h"

#include <algorithm>

#include "library/number_utils.h"

std::vector<AdapterAddress> AdapterAddresses(const std::vector<AdapterAddress>& found) {
  // An empty list still yields one value-initialised address, so the hello carries at least one.
  if (found.empty()) return {AdapterAddress{}};
  return found;
}

std::unique_ptr<TBitStream> WriteHello(const Hello& hello) {
  auto stream = NewPayload();
  stream->WriteBits(hello.Tick, 32);
  stream->WriteBits(hello.Major, 8);
  stream->WriteBits(hello.Minor, 8);
  stream->WriteBits(hello.Patch, 8);
  stream->WriteBits(hello.StartTime, 32);
  stream->WriteBits(hello.MachineIdentity, 32);
  // The count field has 4 bits, so at most 15 addresses are sent and any further ones are left
  // out.
  const size_t count = std::min(hello.Adapters.size(), kMaxHelloAdapters);
  stream->WriteBits(static_cast<uint32_t>(count), 4);
  for (size_t i = 0; i < count; ++i) {
    const AdapterAddress& a = hello.Adapters[i];
    for (size_t pair = 0; pair < 3; ++pair) {
      // Each 6-byte address goes as three 16-bit words with the even-indexed byte high: bytes
      // 0x0A, 0x0B become the word 0x0A0B.
      stream->WriteBits(static_cast<uint32_t>(a[pair * 2]) << 8 | a[pair * 2 + 1], 16);
    }
  }
  // The fixed fields take 124 bits and each address 48, so one address gives 172 bits, padded to
  // 176, which is 22 bytes.
  stream->PadToByte();
  return stream;
}

Hello ReadHello(TBitStream& stream) {
  Hello hello;
  hello.Tick = stream.ReadBits(32);
  hello.Major = static_cast<uint8_t>(stream.ReadBits(8));
  hello.Minor = static_cast<uint8_t>(stream.ReadBits(8));
  hello.Patch = static_cast<uint8_t>(stream.ReadBits(8));
  hello.StartTime = stream.ReadBits(32);
  hello.MachineIdentity = stream.ReadBits(32);
  const uint32_t count = stream.ReadBits(4);
  for (uint32_t i = 0; i < count; ++i) {
    AdapterAddress a;
    for (size_t pair = 0; pair < 3; ++pair) {
      const uint32_t value = stream.ReadBits(16);
      // Undoes the word split of WriteHello: the high byte goes back to the even index.
      a[pair * 2] = static_cast<uint8_t>(value >> 8);
      a[pair * 2 + 1] = static_cast<uint8_t>(value);
    }
    hello.Adapters.push_back(a);
  }
  return hello;
}

std::string VersionText(uint32_t major, uint32_t minor, uint32_t patch) {
  // With 1, 2 and 3 the result is "1.002.003".
  return std::to_string(major) + "." + ZeroPad(minor, 3) + "." + ZeroPad(patch, 3);
}

void HandleHelloReply(TServerConnection& connection, ServerMessage& message,
                      const StartScreenActions& actions) {
  const uint32_t seed = message.Payload->ReadBits(32);
  // A fresh generator replaces any earlier one on every reply.
  connection.ServerGen = std::make_unique<RN_Gen>();
  connection.ServerGen->Seed(seed);
  const uint8_t action = connection.PendingConnectAction;
  // Cleared before acting, so a repeated reply finds nothing pending and closes the connection.
  connection.PendingConnectAction = kConnectForNothing;
  switch (action) {
    case kConnectToPlay:
      if (actions.ShowLogin) actions.ShowLogin();
      break;
    case kConnectToCreateAccount:
      if (actions.ShowAccountCreation) actions.ShowAccountCreation();
      break;
    default:
      // Passes true, whereas the version refusal passes false.
      connection.Disconnect(true);
      break;
  }
}

void HandleVersionRefusal(TServerConnection& connection, ServerMessage& message) {
  // Cleared first, so no pending action outlives the refusal.
  connection.PendingConnectAction = kConnectForNothing;
  TBitStream& p = *message.Payload;
  const uint32_t major = p.ReadBits(8);
  const uint32_t minor = p.ReadBits(8);
  const uint32_t patch = p.ReadBits(8);
  connection.Hooks.ShowNotice(kOutdatedCaption,
                              std::string(kOutdatedText) + VersionText(major, minor, patch));
  connection.Disconnect(false);
}

bool HandleConnectionMessage(TServerConnection& connection, ServerMessage& message,
                             const StartScreenActions& actions) {
  switch (message.Type) {
    case server_kind::kHelloReply:
      HandleHelloReply(connection, message, actions);
      return true;
    case server_kind::kVersionRefused:
      HandleVersionRefusal(connection, message);
      return true;
    case server_kind::kPing:
      // The ping answer carries no payload.
      connection.SendMessage(client_kind::kPingAnswer, nullptr);
      return true;
    default:
      return false;
  }
}
