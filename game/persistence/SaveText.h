#pragma once
// The three stores write their records through these: one text value per
// record in the key-value store. A text that was stored survives a crash or
// kill; FlushSaves also forces it to the disk (used when the app goes to the
// background). Inside a SaveBatch, SaveText only collects the text (and
// answers success); the batch writes it.
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Absent when stored; else the reason it was not (the previous text stays).
std::optional<std::string> SaveText(std::string_view key, std::string_view text);
// The stored text, or the empty text when the key is missing.
std::string LoadText(std::string_view key);
void FlushSaves();

}  // namespace game
