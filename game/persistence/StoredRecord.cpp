/*
 * Logs what a load repaired and stores the damaged text under its own key through SaveText, so an
 * open batch collects the copy too.
 */
#include "game/persistence/StoredRecord.h"

#include <ctime>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/persistence/SaveText.h"

namespace game {

void LogRepairs(std::string_view key, const RecordRepairs& repairs) {
  for (const std::string& r : repairs) eng::Log::Error("------Load " + std::string(key) + " Repaired------>" + r);
}

void KeepDamagedCopy(std::string_view key, std::string_view text) {
  const std::string prefix = std::string(key) + ".damaged-";
  // Comparing contents, not just keys, stops a record that loads damaged repeatedly from adding a
  // copy each time.
  for (const eng::PrefEntry& e : eng::Prefs::Store().List())
    if (e.Key.rfind(prefix, 0) == 0 && e.Kind == eng::PrefKind::Text && e.TextValue == text) return;
  const std::string stem = prefix + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string copyKey = stem;
  // Different texts kept within one second share the stem, so stem-2, stem-3 and so on are tried.
  for (int n = 2; eng::Prefs::HasKey(copyKey); ++n) copyKey = stem + "-" + std::to_string(n);
  if (auto error = SaveText(copyKey, text))
    eng::Log::Error("------Keep " + std::string(key) + " Copy Error------>" + *error);
  else
    eng::Log::Info("kept a copy of the damaged " + std::string(key) + " as " + copyKey);
}

}  // namespace game
