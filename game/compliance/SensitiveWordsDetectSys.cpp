/*
 * Holds the word filter from Initialize to Uninitialize and answers name checks from it; without a
 * filter no text is reported.
 */
#include "game/compliance/SensitiveWordsDetectSys.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace game {

bool SensitiveWordsDetectSys::Initialize() {
  auto text = eng::Resources::LoadText(C_WordsResource);
  if (!text) {
    // Names are then not checked at all; say so loudly.
    eng::Log::Error("SensitiveWordsDetectSys: no word list \"DirtyWords\"");
    return true;
  }
  _wordFilter = WordFilter::Create(std::string_view(*text));
  return true;
}

void SensitiveWordsDetectSys::Uninitialize() { _wordFilter.reset(); }

bool SensitiveWordsDetectSys::IsContainedSensitiveWords(std::string_view value) const {
  // The null test comes first: without a list even an empty text gives false, though the filter
  // itself answers true for one.
  return _wordFilter && _wordFilter->HasSensitiveWords(value);
}

}  // namespace game
