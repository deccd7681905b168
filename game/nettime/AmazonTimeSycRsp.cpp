/*
 * Reads the time endpoint's reply into seconds and gives nothing when the text or the time in it
 * is unusable.
 */
#include "game/nettime/AmazonTimeSycRsp.h"

#include "engine/core/Log.h"
#include "game/nettime/NetTimeSanity.h"

namespace game {

std::optional<int64_t> AmazonTimeSycRsp::ParseSeconds(std::string_view body) {
  if (body.empty() || body == "error") return std::nullopt;
  AmazonTimeSycRsp rsp;
  // JsonRead's result is true on an error, hence the exit on true.
  if (eng::JsonRead(body, rsp)) return std::nullopt;
  if (auto refusal = NetTimeSanity::Refusal(rsp.CurrentTime)) {
    eng::Log::Error("time endpoint: reply with " + *refusal);
    return std::nullopt;
  }
  return rsp.CurrentTime;
}

}  // namespace game
