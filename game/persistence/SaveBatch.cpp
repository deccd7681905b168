/*
 * Open batches share one process-wide depth and text list, and the destructor that brings the
 * depth back to zero writes the list.
 */
#include "game/persistence/SaveBatch.h"

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace game {
namespace {

// Batch state: how deep the open batches are nested and the texts they
// collected, in the order their keys were first saved.
struct BatchState {
  int Depth = 0;
  std::vector<std::pair<std::string, std::string>> Texts;
};
BatchState& B() {
  static BatchState b;
  return b;
}

}  // namespace

SaveBatch::SaveBatch() { ++B().Depth; }

SaveBatch::~SaveBatch() {
  BatchState& b = B();
  if (--b.Depth > 0) return;
  std::vector<std::pair<std::string, std::string>> texts;
  // The shared list is emptied before the write, so the next batch starts with no texts whatever
  // the outcome.
  texts.swap(b.Texts);
  if (texts.empty()) return;
  if (!eng::Prefs::SetStrings(texts)) {
    std::string keys;
    for (const auto& t : texts) keys += (keys.empty() ? "" : ", ") + t.first;
    eng::Log::Error("SaveBatch: cannot write " + keys + ": " + eng::Prefs::Store().LastError());
  }
}

bool SaveBatch::Active() { return B().Depth > 0; }

bool SaveBatch::Collect(std::string_view key, std::string_view text) {
  BatchState& b = B();
  if (b.Depth == 0) return false;
  // A repeated key keeps its first place: saving a, b, then a again leaves a's new text ahead of
  // b.
  for (auto& [k, t] : b.Texts)
    if (k == key) {
      t.assign(text);
      return true;
    }
  b.Texts.emplace_back(std::string(key), std::string(text));
  return true;
}

std::optional<std::string> SaveBatch::Collected(std::string_view key) {
  // Needs no depth check: outside a batch the list is empty.
  for (const auto& [k, t] : B().Texts)
    if (k == key) return t;
  return std::nullopt;
}

}  // namespace game
