#pragma once
// The reply of the HTTP time endpoint ("/v1/now").
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "engine/core/Json.h"

namespace game {

struct AmazonTimeSycRsp {
  int64_t CurrentTime = 0;  // seconds since 1970-01-01 UTC

  static constexpr auto JsonFields() { return std::tuple{DB_JF(AmazonTimeSycRsp, CurrentTime)}; }

  // The seconds of a reply body; absent for "error", an empty body, anything
  // that is not such an object, or a time NetTimeSanity refuses.
  static std::optional<int64_t> ParseSeconds(std::string_view body);
};

}  // namespace game
