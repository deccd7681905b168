// Any byte sequence as a shipped table file: unscramble, decode, parse and
// index it as the chapter level table (the widest row), then use every
// lookup the game makes. Nothing may crash, leak or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/config/CfgReader.h"
#include "game/config/GlobalCfgCategory.h"
#include "game/config/PveLevelCfgCategory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::vector<uint8_t> copy = bytes;
  std::string text = game::CfgReader::DecodeCfgBytes(bytes);

  game::PveLevelCfgCategory levels;
  if (!game::CfgReader::ReadTable(text, levels)) {
    int n = levels.GetEntryCnt();
    if (n > 0) (void)levels.GetMaxId();
    for (int i = 0; i <= n; ++i)
      if (const auto* r = levels.GetByIndex(i)) (void)levels.TryGet(r->Id);
    (void)levels.ToString();
  }
  // The same bytes read as plain text, and as the table with arrays.
  game::GlobalCfgCategory globals;
  if (!game::CfgReader::ReadTable(game::CfgReader::SanitizeUtf8(std::string_view(
                                      reinterpret_cast<const char*>(copy.data()), copy.size())),
                                  globals)) {
    for (const auto& g : globals.GetAll()) (void)globals.TryGet(g.Id);
  }
  return 0;
}
