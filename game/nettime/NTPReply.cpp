/*
 * Builds the 48-byte request and judges a datagram that comes back. The nonce FillRequest writes
 * into bytes 40-47 is what Check expects in bytes 24-31 of the reply, so the caller keeps it
 * between the two calls. Check stops at the first test that fails and puts the reason in Error;
 * MsSince1900 is set only together with Ok.
 */
#include "game/nettime/NTPReply.h"

namespace game {
namespace {
uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint64_t Be64(const uint8_t* p) { return (uint64_t{Be32(p)} << 32) | Be32(p + 4); }
}  // namespace

void NTPReply::FillRequest(Packet& packet, uint64_t nonce) {
  packet.fill(0);
  packet[0] = 0x1B;
  for (int i = 0; i < 8; ++i) packet[40 + i] = static_cast<uint8_t>(nonce >> (56 - 8 * i));
}

uint64_t NTPReply::TimestampMs(uint32_t seconds, uint32_t fraction) {
  uint64_t s = seconds;
  // Seconds with the top bit clear count from the wrap, so 0 becomes 2^32, the second after
  // 0xFFFFFFFF.
  if (seconds < 0x80000000u) s += uint64_t{1} << 32;  // era 1: after 2036-02-07
  // The division truncates: a fraction of 0x80000000 adds 500, and the largest one adds 999.
  return s * 1000 + (uint64_t{fraction} * 1000) / (uint64_t{1} << 32);
}

NTPReplyResult NTPReply::Check(const uint8_t* data, size_t size, uint64_t nonce) {
  NTPReplyResult r;
  if (!data || size < C_PacketSize) {
    r.Error = "reply of " + std::to_string(size) + " bytes, want 48";
    return r;
  }
  const int mode = data[0] & 7;
  const int version = (data[0] >> 3) & 7;
  const int stratum = data[1];
  if (mode != 4) {
    r.Error = "reply in mode " + std::to_string(mode) + ", want 4 (server)";
    return r;
  }
  if (version != 3 && version != 4) {
    r.Error = "reply of version " + std::to_string(version);
    return r;
  }
  // Tested before the leap indicator, so a stratum 0 reply that also carries leap indicator 3
  // still sets KissOfDeath.
  if (stratum == 0) {
    r.KissOfDeath = true;
    std::string code;
    for (int i = 12; i < 16; ++i) code += (data[i] >= 0x21 && data[i] < 0x7f) ? static_cast<char>(data[i]) : '?';
    r.Error = "kiss-o'-death " + code;
    return r;
  }
  if ((data[0] >> 6) == 3) {
    r.Error = "server clock not synchronised (leap indicator 3)";
    return r;
  }
  if (stratum > 15) {
    r.Error = "unsynchronised server (stratum " + std::to_string(stratum) + ")";
    return r;
  }
  if (Be64(data + 24) != nonce) {
    r.Error = "reply does not answer our request (origin mismatch)";
    return r;
  }
  const uint32_t seconds = Be32(data + 40), fraction = Be32(data + 44);
  if (seconds == 0 && fraction == 0) {
    r.Error = "reply without a transmit time";
    return r;
  }
  if (seconds == 0xFFFFFFFFu) {
    r.Error = "reply with an all-ones transmit time";
    return r;
  }
  r.Ok = true;
  r.MsSince1900 = TimestampMs(seconds, fraction);
  return r;
}

}  // namespace game
