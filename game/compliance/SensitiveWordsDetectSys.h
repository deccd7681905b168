#pragma once
// The banned-word check for names: the list resource "DirtyWords" is read
// once, when the service is first used, and kept for the run.
#include <memory>
#include <string_view>

#include "game/compliance/WordFilter.h"
#include "game/foundation/Singleton.h"

namespace game {

class SensitiveWordsDetectSys : public Singleton<SensitiveWordsDetectSys> {
 public:
  static constexpr const char* C_WordsResource = "DirtyWords";

  bool Initialize() override;
  void Uninitialize() override;

  // True when the list is loaded and the text contains a listed word.
  bool IsContainedSensitiveWords(std::string_view value) const;
  bool HasFilter() const { return _wordFilter != nullptr; }

 private:
  std::unique_ptr<WordFilter> _wordFilter;
};

}  // namespace game
