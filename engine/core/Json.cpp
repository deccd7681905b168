/*
 * Uses the parser's non-throwing mode, where bad text yields a discarded value instead of an
 * exception.
 */
#include "engine/core/Json.h"

namespace eng {

std::optional<Json> JsonParse(std::string_view text, std::string* error) {
  Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    if (error) *error = "not valid JSON";
    return std::nullopt;
  }
  return j;
}

}  // namespace eng
