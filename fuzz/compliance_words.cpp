// Any bytes as a word list and a text: build the tree, match, clean as a
// nickname and match the cleaned name. Nothing may crash, leak or read out of
// bounds, and a name that matched must still match after the list is rebuilt.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "game/compliance/NicknameFilter.h"
#include "game/compliance/WordFilter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    eng::Log::SetEchoToStderr(false);
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  const size_t split = data[0] % size;
  std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string_view list = all.substr(0, split < all.size() ? split : all.size());
  std::string_view text = all.substr(list.size());

  auto filter = game::WordFilter::Create(list);
  const bool banned = filter->HasSensitiveWords(text);
  const std::string name = game::NicknameFilter::Clean(text);
  (void)filter->HasSensitiveWords(std::string_view(name));
  filter->Destroy();
  auto again = game::WordFilter::Create(list);
  if (again->HasSensitiveWords(text) != banned) std::abort();
  return 0;
}
