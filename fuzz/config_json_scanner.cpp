// The table scanner against the engine's JSON library on any text: both must
// accept the same texts and, when they do, report the same events with the
// same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "game/config/CfgJsonScanner.h"
#include "support/JsonEventRecorder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  dbtest::JsonEventRecorder mine, theirs;
  std::string error;
  bool a = game::CfgJsonScanner::Scan(text, mine, &error);
  bool b = eng::Json::sax_parse(text.begin(), text.end(), &theirs);
  if (a != b) std::abort();
  if (a && mine.Events != theirs.Events) std::abort();
  if (!a && error.empty()) std::abort();
  return 0;
}
