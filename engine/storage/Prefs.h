#pragma once
// The process-wide key-value store: one KeyValueStore on the file
// "prefs.sqlite3" in the data folder. It opens itself at the first use
// (Application::PersistentDataPath()) unless Open named another folder.
// The meaning of "written" and "saved" is that of KeyValueStore: a Set that
// returns true survives a kill; Save() also survives a power loss. A Set the
// store refuses answers false but is not forgotten (see Health below).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/storage/KeyValueStore.h"

namespace eng {

enum class PrefsHealth {
  Ok,          // every write reached the store
  Unsaved,     // writes are refused (full disk, I/O error, read-only or
               // unopened store): they are kept in memory, read back and
               // retried; also said before a write when the store is read-only
  Unreadable,  // the store's file exists but cannot be opened: a store in
               // memory stands in for this launch; the file is never written
};

class Prefs {
 public:
  // Opens dir/prefs.sqlite3 in place of the current store. False when it
  // could not be opened; when the file exists, a store in memory then stands
  // in (Health() says Unreadable) so that nothing is ever written over it.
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
  // Also retries the unsaved writes first.
  static bool Save();

  // A write the store refuses (a full disk, an I/O error, a store opened
  // read-only because it could not be opened for writing) still answers
  // false, but its value is kept: reads answer it, and it is written by the
  // next write or retry that succeeds, together with every other unsaved
  // value in one transaction.
  static PrefsHealth Health();
  static size_t UnsavedCount();
  // Tries the unsaved writes again (reopening first a store that could not
  // be opened for writing; writes do that themselves at most every 2 s);
  // true when none is left.
  static bool RetryUnsaved();
  // On a stand-in store (Unreadable): tries the file again, true when it
  // opened (the stand-in and what it held are dropped, so ask before the
  // game has loaded from it).
  static bool RetryOpen();

  // The store itself (opened if needed), for listing and tools.
  static KeyValueStore& Store();
};

}  // namespace eng
