// Any body as the HTTP time endpoint's reply. An accepted time must be a
// plausible clock reading that survives the conversions the game makes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/nettime/AmazonTimeSycRsp.h"
#include "game/nettime/NTPUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  auto seconds = game::AmazonTimeSycRsp::ParseSeconds(body);
  if (!seconds) return 0;
  if (*seconds <= 0 || body == "error") std::abort();
  auto dt = game::NTPUtil::TimeStampSecToDateTime(*seconds);
  if (game::NTPUtil::CaculateTimeStampSec(dt) != *seconds) std::abort();
  if (dt.Year() < 1970 || dt.Year() > 9999) std::abort();
  auto again = game::AmazonTimeSycRsp::ParseSeconds("{\"CurrentTime\":" + std::to_string(*seconds) + "}");
  if (again != seconds) std::abort();
  return 0;
}
