/*
 * Passes texts to the preferences store and turns a refused write into a reason the caller can
 * log.
 */
#include "game/persistence/SaveText.h"

#include "engine/storage/Prefs.h"

namespace game {

std::optional<std::string> SaveText(std::string_view key, std::string_view text) {
  if (eng::Prefs::SetString(key, text)) return std::nullopt;
  std::string why = eng::Prefs::Store().LastError();
  // The fallback keeps a failure's reason from being empty.
  return why.empty() ? std::string("the key-value store refused the write") : why;
}

std::string LoadText(std::string_view key) { return eng::Prefs::GetString(key, ""); }

void FlushSaves() { eng::Prefs::Save(); }

}  // namespace game
