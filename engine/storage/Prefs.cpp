#include "engine/storage/Prefs.h"

#include <filesystem>
#include <mutex>

#include "engine/core/Application.h"

namespace eng {
namespace {
// Prefs state: the one store of the process and whether the lazy open at the
// data folder was tried (so a failing folder is not retried at every call).
struct PrefsState {
  std::mutex Mutex;
  KeyValueStore Store;
  bool OpenTried = false;
};
PrefsState& S() {
  static PrefsState s;
  return s;
}

KeyValueStore& Ensure() {
  auto& s = S();
  std::lock_guard lock(s.Mutex);
  if (!s.OpenTried && !s.Store.IsOpen()) {
    s.OpenTried = true;
    s.Store.Open(Prefs::FilePathIn(Application::PersistentDataPath()));
  }
  return s.Store;
}
}  // namespace

std::string Prefs::FilePathIn(const std::string& dir) {
  return (std::filesystem::path(dir) / KeyValueStore::C_FileName).string();
}

bool Prefs::Open(const std::string& dir) {
  auto& s = S();
  std::lock_guard lock(s.Mutex);
  s.OpenTried = true;
  return s.Store.Open(FilePathIn(dir));
}

void Prefs::Close() {
  auto& s = S();
  std::lock_guard lock(s.Mutex);
  s.Store.Close();
  s.OpenTried = false;
}

bool Prefs::IsOpen() { return S().Store.IsOpen(); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Ensure().GetString(key, defaultValue);
}
bool Prefs::SetString(std::string_view key, std::string_view value) { return Ensure().SetString(key, value); }
bool Prefs::SetStrings(const std::vector<std::pair<std::string, std::string>>& values) {
  return Ensure().SetStrings(values);
}
int Prefs::GetInt(std::string_view key, int defaultValue) { return Ensure().GetInt(key, defaultValue); }
bool Prefs::SetInt(std::string_view key, int value) { return Ensure().SetInt(key, value); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Ensure().GetFloat(key, defaultValue); }
bool Prefs::SetFloat(std::string_view key, float value) { return Ensure().SetFloat(key, value); }
bool Prefs::HasKey(std::string_view key) { return Ensure().HasKey(key); }
bool Prefs::DeleteKey(std::string_view key) { return Ensure().DeleteKey(key); }
bool Prefs::DeleteAll() { return Ensure().DeleteAll(); }
bool Prefs::Save() { return Ensure().Save(); }
KeyValueStore& Prefs::Store() { return Ensure(); }

}  // namespace eng
