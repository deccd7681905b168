#pragma once
// Makes several saves one write. While a SaveBatch lives, the stores' saves
// (SaveText) are collected instead of written, a later text of a key
// replacing the earlier one; when the outermost batch ends they are written
// in one store transaction, so a kill keeps all of them or none. Use it
// where one thing the player did touches several records or saves one
// record more than once: coins and what they bought, a result's reward with
// the end of its run, a collected reward with its coins.
//
// Main thread only, like the stores. Reading a key inside a batch answers
// the collected text.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class SaveBatch {
 public:
  SaveBatch();
  ~SaveBatch();
  SaveBatch(const SaveBatch&) = delete;
  SaveBatch& operator=(const SaveBatch&) = delete;

  static bool Active();
  // Inside a batch: keeps the text for the commit and answers true.
  static bool Collect(std::string_view key, std::string_view text);
  // Inside a batch: the text collected for the key, if any.
  static std::optional<std::string> Collected(std::string_view key);
};

}  // namespace game
