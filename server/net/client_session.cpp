/*
 * Cuts a client's byte stream into frames and scrambles outgoing bytes. Feed appends received
 * bytes to Raw, unscrambles only what the frame being cut still needs, and hands each finished
 * frame to on_frame. StartSending and StartServerKeystream seed keystreams when the hello arrives,
 * and QueueRaw applies the outgoing keystreams in the order bytes are queued.
 */
#include "server/net/client_session.h"

#include <algorithm>

#include "library/wire_constants.h"
#include "protocol/framing.h"
#include "protocol/keystream.h"

TClientSession::TClientSession(uint32_t id, int socket) : Id(id), Socket(socket) {
  FromClientA.Seed(kSendSeedA);
  FromClientB.Seed(kSendSeedB);
}

bool TClientSession::Feed(const uint8_t* bytes, size_t count,
                          const std::function<void(ClientFrame&)>& on_frame) {
  Raw.insert(Raw.end(), bytes, bytes + count);
  for (;;) {
    const size_t need = CurrentLength == 0 ? kClientHeaderSize : CurrentLength;
    // Taking bytes only up to the frame's end stops the keystreams at the frame boundary, so a
    // keystream started by on_frame applies from the next frame's first byte.
    const size_t take = std::min(need - Current.size(), Raw.size() - RawStart);
    if (take > 0) {
      const size_t at = Current.size();
      Current.insert(Current.end(), Raw.begin() + static_cast<std::ptrdiff_t>(RawStart),
                     Raw.begin() + static_cast<std::ptrdiff_t>(RawStart + take));
      RawStart += take;
      RemoveKeystream(Current.data() + at, take, &FromClientA, FromClientServerGen.get(),
                      &FromClientB);
    }
    if (Current.size() < need) break;
    if (CurrentLength == 0) {
      FrameView view;
      if (PeekClientFrame(Current.data(), Current.size(), view) == FrameCut::kBad) return false;
      CurrentLength = view.Length;
      // A frame whose length equals the header has an empty payload and is emitted at once; a
      // longer one loops to take its remaining bytes.
      if (CurrentLength > Current.size()) continue;
    }
    ClientFrame frame;
    frame.Type = Current[0];
    frame.Payload.assign(Current.begin() + kClientHeaderSize, Current.end());
    Current.clear();
    CurrentLength = 0;
    ++FramesReceived;
    on_frame(frame);
  }
  // Consumed bytes are erased once per call, not once per frame.
  Raw.erase(Raw.begin(), Raw.begin() + static_cast<std::ptrdiff_t>(RawStart));
  RawStart = 0;
  return true;
}

void TClientSession::StartSending(uint32_t client_tick) {
  ClientTick = client_tick;
  ToClientA.Seed(kRecvSeedA);
  ToClientB.Seed(kRecvSeedB);
  ToClientC.Seed(client_tick);
  Sending = true;
}

void TClientSession::StartServerKeystream(uint32_t seed) {
  FromClientServerGen = std::make_unique<RN_Gen>();
  FromClientServerGen->Seed(seed);
}

bool TClientSession::QueueFrame(uint8_t type, const uint8_t* payload, size_t count) {
  std::vector<uint8_t> frame;
  if (!AppendServerFrame(type, payload, count, frame)) return false;
  QueueRaw(frame.data(), frame.size());
  return true;
}

void TClientSession::QueueRaw(const uint8_t* bytes, size_t count) {
  // Before the hello nothing may be sent: the client's third keystream is not known yet.
  if (!Sending || count == 0) return;
  if (OutputStart > 0 && OutputStart == Output.size()) {
    Output.clear();
    OutputStart = 0;
  }
  const size_t at = Output.size();
  Output.insert(Output.end(), bytes, bytes + count);
  // Each byte is scrambled as it is queued, so Output must be written in exactly that order.
  AddKeystream(Output.data() + at, count, &ToClientA, &ToClientB, &ToClientC);
}
