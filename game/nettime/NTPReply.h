#pragma once
// The 48-byte NTP packet: the client request we send and the check of the
// server's reply. A reply counts only when it answers our request: server
// mode, version 3 or 4, no alarm leap indicator, a synchronised stratum, a
// transmit time that is not all ones, and our
// request's transmit timestamp echoed as its origin (a random nonce, so a
// forged or stale packet cannot match).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace game {

struct NTPReplyResult {
  bool Ok = false;
  bool KissOfDeath = false;  // stratum 0: the server asks us to back off
  uint64_t MsSince1900 = 0;  // the server's transmit time
  std::string Error;
};

class NTPReply {
 public:
  static constexpr size_t C_PacketSize = 48;
  using Packet = std::array<uint8_t, C_PacketSize>;

  // Leap indicator 0, version 3, mode 3 (client), with the nonce as the
  // transmit timestamp (bytes 40-47, big-endian).
  static void FillRequest(Packet& packet, uint64_t nonce);
  static NTPReplyResult Check(const uint8_t* data, size_t size, uint64_t nonce);
  // Milliseconds of a transmit timestamp: seconds × 1000 + fraction × 1000 / 2^32,
  // in NTP era 0 (1900-2036), or era 1 for seconds below 2^31 (2036-2104).
  static uint64_t TimestampMs(uint32_t seconds, uint32_t fraction);
  // Milliseconds from 1900-01-01 to 1970-01-01.
  static constexpr int64_t C_Ms1900To1970 = 2208988800LL * 1000;
};

}  // namespace game
