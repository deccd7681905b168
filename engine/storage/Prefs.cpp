#include "engine/storage/Prefs.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
constexpr const char* C_MemoryStore = ":memory:";
// A store that could not be opened for writing is tried again at most this often.
constexpr auto C_ReopenInterval = std::chrono::seconds(2);

// Prefs state: the one store of the process, whether the lazy open at the
// data folder was tried (so a failing folder is not retried at every call),
// the writes the store refused (the latest per key, kept until a retry
// stores them) and whether a store in memory stands in for a file that
// exists but cannot be opened.
struct PrefsState {
  std::recursive_mutex Mutex;
  KeyValueStore Store;
  bool OpenTried = false;
  std::string Path;
  bool StandIn = false;
  std::map<std::string, PrefChange, std::less<>> Unsaved;
  std::chrono::steady_clock::time_point LastReopen{};
};
PrefsState& S() {
  static PrefsState s;
  return s;
}

bool OpenAt(PrefsState& s, const std::string& path) {
  s.OpenTried = true;
  s.Path = path;
  s.StandIn = false;
  s.Unsaved.clear();
  // Saves exist when the file has anything in it (a failed first open may
  // leave an empty file behind).
  std::error_code ec;
  const bool hadSaves = std::filesystem::file_size(path, ec) > 0 && !ec;
  if (s.Store.Open(path)) return true;
  if (!hadSaves) return false;
  // Never a blank profile over saves that exist: this launch keeps its values
  // in memory and the file is left as it is.
  Log::Error("Prefs: " + path +
             " exists but cannot be opened; this launch keeps its values in memory only and never writes into it");
  s.StandIn = s.Store.Open(C_MemoryStore);
  return false;
}

KeyValueStore& Ensure() {
  auto& s = S();
  std::lock_guard lock(s.Mutex);
  if (!s.OpenTried && !s.Store.IsOpen()) OpenAt(s, Prefs::FilePathIn(Application::PersistentDataPath()));
  return s.Store;
}

std::vector<PrefChange> UnsavedList(const PrefsState& s) {
  std::vector<PrefChange> out;
  out.reserve(s.Unsaved.size());
  for (const auto& [key, change] : s.Unsaved) out.push_back(change);
  return out;
}

// Writes every unsaved change in one transaction (so a deed written as one
// stays one), reopening a store that could not be opened for writing (at
// most every 2 s unless asked by a caller's own retry).
bool Retry(PrefsState& s, bool reopenNow) {
  const bool blocked = !s.StandIn && (s.Store.WritesBlocked() || (!s.Store.IsOpen() && !s.Path.empty()));
  if (s.Unsaved.empty() && !blocked) return true;
  const auto now = std::chrono::steady_clock::now();
  if (blocked && (reopenNow || now - s.LastReopen >= C_ReopenInterval)) {
    s.LastReopen = now;
    if (s.Store.IsOpen())
      s.Store.ReopenForWriting();
    else
      s.Store.Open(s.Path);
  }
  if (s.Unsaved.empty()) return s.Store.IsOpen() && !s.Store.IsReadOnly();
  if (!s.Store.Apply(UnsavedList(s), true)) return false;
  Log::Info("Prefs: the " + std::to_string(s.Unsaved.size()) + " unsaved values are stored now");
  s.Unsaved.clear();
  return true;
}

// Writes changes (one transaction when several); a refused write is kept to
// be retried and answers false, as the write did not reach the store.
bool Write(std::vector<PrefChange> changes, bool (*direct)(KeyValueStore&, const std::vector<PrefChange>&)) {
  KeyValueStore& kv = Ensure();
  auto& s = S();
  std::lock_guard lock(s.Mutex);
  if (s.Unsaved.empty()) {
    if (direct(kv, changes)) return true;
    if (s.StandIn) return false;
    Log::Error("Prefs: keeping the values in memory until the store can write them (" + kv.LastError() + ")");
  }
  for (auto& c : changes) {
    std::string key = c.Entry.Key;
    s.Unsaved[key] = std::move(c);
  }
  return Retry(s, false);
}

PrefChange Change(std::string_view key, PrefKind kind) {
  PrefChange c;
  c.Entry.Key = std::string(key);
  c.Entry.Kind = kind;
  return c;
}

bool WriteOne(const PrefChange& c) {
  return Write({c}, [](KeyValueStore& kv, const std::vector<PrefChange>& cs) {
    const PrefEntry& e = cs[0].Entry;
    if (cs[0].Delete) return kv.DeleteKey(e.Key);
    if (e.Kind == PrefKind::Int) return kv.SetInt(e.Key, static_cast<int>(e.IntValue));
    if (e.Kind == PrefKind::Float) return kv.SetFloat(e.Key, static_cast<float>(e.FloatValue));
    return kv.SetString(e.Key, e.TextValue);
  });
}

// The unsaved change of a key, if any.
const PrefChange* UnsavedOf(std::string_view key) {
  auto& s = S();
  auto it = s.Unsaved.find(key);
  return it == s.Unsaved.end() ? nullptr : &it->second;
}
}  // namespace

std::string Prefs::FilePathIn(const std::string& dir) {
  return (std::filesystem::path(dir) / KeyValueStore::C_FileName).string();
}

bool Prefs::Open(const std::string& dir) {
  auto& s = S();
  std::lock_guard lock(s.Mutex);
  return OpenAt(s, FilePathIn(dir));
}

void Prefs::Close() {
  auto& s = S();
  std::lock_guard lock(s.Mutex);
  if (!s.Unsaved.empty() && !Retry(s, true))
    Log::Error("Prefs: " + std::to_string(s.Unsaved.size()) + " values could not be stored before the store closed (" +
               s.Store.LastError() + ")");
  s.Store.Close();
  s.OpenTried = false;
  s.StandIn = false;
  s.Path.clear();
  s.Unsaved.clear();
}

bool Prefs::IsOpen() {
  auto& s = S();
  std::lock_guard lock(s.Mutex);
  return s.Store.IsOpen() && !s.StandIn;
}

PrefsHealth Prefs::Health() {
  Ensure();
  auto& s = S();
  std::lock_guard lock(s.Mutex);
  if (s.StandIn) return PrefsHealth::Unreadable;
  // A store that cannot be written loses the next save, so it is told at once.
  const bool writable = s.Store.IsOpen() && !s.Store.IsReadOnly();
  return s.Unsaved.empty() && writable ? PrefsHealth::Ok : PrefsHealth::Unsaved;
}

size_t Prefs::UnsavedCount() {
  auto& s = S();
  std::lock_guard lock(s.Mutex);
  return s.Unsaved.size();
}

bool Prefs::RetryUnsaved() {
  Ensure();
  auto& s = S();
  std::lock_guard lock(s.Mutex);
  return Retry(s, true);
}

bool Prefs::RetryOpen() {
  Ensure();
  auto& s = S();
  std::lock_guard lock(s.Mutex);
  if (!s.StandIn) return s.Store.IsOpen();
  if (OpenAt(s, s.Path)) return true;
  return false;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  KeyValueStore& kv = Ensure();
  std::lock_guard lock(S().Mutex);
  if (const PrefChange* c = UnsavedOf(key))
    return !c->Delete && c->Entry.Kind == PrefKind::Text ? c->Entry.TextValue : std::string(defaultValue);
  return kv.GetString(key, defaultValue);
}
int Prefs::GetInt(std::string_view key, int defaultValue) {
  KeyValueStore& kv = Ensure();
  std::lock_guard lock(S().Mutex);
  if (const PrefChange* c = UnsavedOf(key))
    return !c->Delete && c->Entry.Kind == PrefKind::Int ? static_cast<int>(c->Entry.IntValue) : defaultValue;
  return kv.GetInt(key, defaultValue);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
  KeyValueStore& kv = Ensure();
  std::lock_guard lock(S().Mutex);
  if (const PrefChange* c = UnsavedOf(key))
    return !c->Delete && c->Entry.Kind == PrefKind::Float ? static_cast<float>(c->Entry.FloatValue) : defaultValue;
  return kv.GetFloat(key, defaultValue);
}
bool Prefs::HasKey(std::string_view key) {
  KeyValueStore& kv = Ensure();
  std::lock_guard lock(S().Mutex);
  if (const PrefChange* c = UnsavedOf(key)) return !c->Delete;
  return kv.HasKey(key);
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
  PrefChange c = Change(key, PrefKind::Text);
  c.Entry.TextValue = std::string(value);
  return WriteOne(c);
}
bool Prefs::SetStrings(const std::vector<std::pair<std::string, std::string>>& values) {
  std::vector<PrefChange> changes;
  for (const auto& [key, text] : values) {
    changes.push_back(Change(key, PrefKind::Text));
    changes.back().Entry.TextValue = text;
  }
  return Write(std::move(changes), [](KeyValueStore& kv, const std::vector<PrefChange>& cs) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& c : cs) texts.emplace_back(c.Entry.Key, c.Entry.TextValue);
    return kv.SetStrings(texts);
  });
}
bool Prefs::SetInt(std::string_view key, int value) {
  PrefChange c = Change(key, PrefKind::Int);
  c.Entry.IntValue = value;
  return WriteOne(c);
}
bool Prefs::SetFloat(std::string_view key, float value) {
  // NaN is refused by the store and is not worth keeping.
  if (std::isnan(value)) return Ensure().SetFloat(key, value);
  PrefChange c = Change(key, PrefKind::Float);
  c.Entry.FloatValue = static_cast<double>(value);
  return WriteOne(c);
}
bool Prefs::DeleteKey(std::string_view key) {
  PrefChange c = Change(key, PrefKind::Text);
  c.Delete = true;
  return WriteOne(c);
}
bool Prefs::DeleteAll() {
  KeyValueStore& kv = Ensure();
  std::lock_guard lock(S().Mutex);
  if (!kv.DeleteAll()) return false;
  S().Unsaved.clear();
  return true;
}
bool Prefs::Save() {
  KeyValueStore& kv = Ensure();
  auto& s = S();
  std::lock_guard lock(s.Mutex);
  if (!Retry(s, false)) return false;
  return kv.Save();
}
KeyValueStore& Prefs::Store() { return Ensure(); }

}  // namespace eng
