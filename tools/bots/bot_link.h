#pragma once

// One bot's connection: a non-blocking socket, the hello, the keystreams of both directions,
// framing what goes out and cutting what comes in. It never waits: the swarm's one poll loop
// says when the socket is ready.

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/rn_gen.h"
#include "protocol/messages.h"

class TBotLink {
 public:
  TBotLink();
  ~TBotLink();
  TBotLink(const TBotLink&) = delete;
  TBotLink& operator=(const TBotLink&) = delete;

  // Starts connecting and queues the hello, whose tick seeds the third receive keystream.
  // False, with Error set, when no socket could be made.
  bool Connect(const sockaddr_in& address, uint32_t tick);
  void Close();

  bool IsOpen() const { return Socket >= 0; }
  int Handle() const { return Socket; }
  // What to poll for.
  short Events() const;
  // After poll: completes the connect, reads once and cuts every whole frame into
  // `received`, writes what the socket takes. False when the connection ended; Error says
  // why ("closed by the server" when it closed).
  bool OnReady(short revents, std::vector<ServerMessage>& received);
  // Frames and scrambles a request (null: an empty payload).
  void Send(uint8_t kind, std::unique_ptr<TBitStream> payload);
  // Writes what is queued without waiting for the next poll.
  bool Flush();

  std::string Error;
  uint64_t BytesIn = 0;
  uint64_t BytesOut = 0;

 private:
  bool Fail(const std::string& why);
  bool Read(std::vector<ServerMessage>& received);

  int Socket = -1;
  bool Connected = false;
  RN_Gen SendA, SendB;
  std::unique_ptr<RN_Gen> ServerGen;
  RN_Gen ReceiveA, ReceiveB, ReceiveC;
  std::vector<uint8_t> Output;
  size_t OutputStart = 0;
  std::vector<uint8_t> Input;  // unscrambled, not yet cut
};
