/*
 * Saves and loads try the open batch first and the preference store second, so a load sees texts
 * not yet written.
 */
#include "game/persistence/SaveText.h"

#include "engine/storage/Prefs.h"
#include "game/persistence/SaveBatch.h"

namespace game {

std::optional<std::string> SaveText(std::string_view key, std::string_view text) {
  if (SaveBatch::Collect(key, text)) return std::nullopt;
  if (eng::Prefs::SetString(key, text)) return std::nullopt;
  std::string why = eng::Prefs::Store().LastError();
  // The fallback keeps a failure from reaching the caller with a blank reason.
  return why.empty() ? std::string("the key-value store refused the write") : why;
}

std::string LoadText(std::string_view key) {
  if (auto collected = SaveBatch::Collected(key)) return *collected;
  return eng::Prefs::GetString(key, "");
}

void FlushSaves() { eng::Prefs::Save(); }

}  // namespace game
