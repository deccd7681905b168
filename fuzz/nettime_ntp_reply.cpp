// Any datagram as the reply to an NTP request whose nonce is the first eight
// input bytes. A reply may only count when every field says it answers that
// request, and then its time must be the one its transmit field carries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/nettime/NTPReply.h"

namespace {
uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  uint64_t nonce = 0;
  for (int i = 0; i < 8; ++i) nonce = (nonce << 8) | data[i];
  const uint8_t* reply = data + 8;
  const size_t n = size - 8;
  auto r = game::NTPReply::Check(reply, n, nonce);
  if (r.Ok == !r.Error.empty()) std::abort();
  if (r.KissOfDeath && (r.Ok || n < 48 || reply[1] != 0)) std::abort();
  if (r.Ok) {
    const int mode = reply[0] & 7, version = (reply[0] >> 3) & 7, stratum = reply[1];
    const uint64_t origin = (uint64_t{Be32(reply + 24)} << 32) | Be32(reply + 28);
    if (n < 48 || mode != 4 || (version != 3 && version != 4) || stratum < 1 || stratum > 15 || origin != nonce)
      std::abort();
    if (r.MsSince1900 != game::NTPReply::TimestampMs(Be32(reply + 40), Be32(reply + 44))) std::abort();
  }
  return 0;
}
