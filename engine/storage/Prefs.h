#pragma once
// The process-wide key-value store: one KeyValueStore on the file
// "prefs.sqlite3" in the data folder. It opens itself at the first use
// (Application::PersistentDataPath()) unless Open named another folder.
// The meaning of "written" and "saved" is that of KeyValueStore: a Set that
// returns true survives a kill; Save() also survives a power loss.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/storage/KeyValueStore.h"

namespace eng {

class Prefs {
 public:
  // Opens dir/prefs.sqlite3 in place of the current store.
  static bool Open(const std::string& dir);
  // Closes the store; the next use opens the data folder again.
  static void Close();
  static bool IsOpen();
  static std::string FilePathIn(const std::string& dir);

  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool SetString(std::string_view key, std::string_view value);
  // All in one transaction (KeyValueStore::SetStrings).
  static bool SetStrings(const std::vector<std::pair<std::string, std::string>>& values);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static bool SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static bool SetFloat(std::string_view key, float value);

  static bool HasKey(std::string_view key);
  static bool DeleteKey(std::string_view key);
  static bool DeleteAll();
  static bool Save();

  // The store itself (opened if needed), for listing and tools.
  static KeyValueStore& Store();
};

}  // namespace eng
