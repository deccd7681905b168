/*
 * Turns a time reply into seconds, or into nothing when it is unusable.
 */
#include "game/nettime/AmazonTimeSycRsp.h"

namespace game {
namespace {
// 9999-12-31 23:59:59 UTC: later times are no clock reading.
constexpr int64_t C_MaxSeconds = 253402300799LL;
}

std::optional<int64_t> AmazonTimeSycRsp::ParseSeconds(std::string_view body) {
  if (body.empty() || body == "error") return std::nullopt;
  AmazonTimeSycRsp rsp;
  // JsonRead yields a true value on failure, hence the early return.
  if (eng::JsonRead(body, rsp)) return std::nullopt;
  if (rsp.CurrentTime <= 0 || rsp.CurrentTime > C_MaxSeconds) return std::nullopt;
  return rsp.CurrentTime;
}

}  // namespace game
