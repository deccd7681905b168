#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/core/Log.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace eng {
namespace {

constexpr int C_KindInt = 0;
constexpr int C_KindFloat = 1;
constexpr int C_KindText = 2;

// Another process (the kv command, a second instance) may hold the lock for a
// moment; wait for it rather than fail the write.
constexpr int C_BusyTimeoutMs = 5000;

constexpr const char* C_CreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value NOT NULL CHECK (typeof(value) IN ('integer', 'real', 'text'))"
    ")";

bool IsBrokenCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs one statement and hands back the first column of the first row.
int QueryText(sqlite3* db, const char* sql, std::string* firstCell) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (first && firstCell) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      *firstCell = t ? reinterpret_cast<const char*>(t) : "";
    }
    first = false;
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void SyncDirectoryOf(const std::string& filePath) {
#ifndef _WIN32
  auto dir = std::filesystem::path(filePath).parent_path();
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
#else
  (void)filePath;
#endif
}

}  // namespace

KeyValueStore::~KeyValueStore() { Close(); }

bool KeyValueStore::IsOpen() const {
  std::lock_guard lock(_mutex);
  return _db != nullptr;
}

std::string KeyValueStore::LastError() const {
  std::lock_guard lock(_mutex);
  return _lastError;
}

KeyValueStore::OpenResult KeyValueStore::TryOpen(const std::string& filePath) {
  std::error_code ec;
  auto parent = std::filesystem::path(filePath).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  bool existed = std::filesystem::exists(filePath, ec);

  int rc = sqlite3_open_v2(filePath.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  auto fail = [&](int code, const char* what) {
    _lastError = std::string(what) + ": " + (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(code));
    sqlite3_close_v2(_db);
    _db = nullptr;
    return IsBrokenCode(code) ? OpenResult::Broken : OpenResult::Failed;
  };
  if (rc != SQLITE_OK) return fail(rc, "cannot open the database");
  sqlite3_extended_result_codes(_db, 1);
  sqlite3_busy_timeout(_db, C_BusyTimeoutMs);

  std::string mode;
  rc = QueryText(_db, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return fail(rc, "cannot set the journal mode");
  _wal = (mode == "wal");
  if (_wal) {
    // Commits reach the log with write(); a kill cannot lose them. Save()
    // checkpoints, which syncs the log and the file.
    rc = QueryText(_db, "PRAGMA synchronous=NORMAL", nullptr);
  } else {
    // No shared memory for a log here: sync at every commit instead.
    rc = QueryText(_db, "PRAGMA journal_mode=DELETE", nullptr);
    if (rc == SQLITE_OK) rc = QueryText(_db, "PRAGMA synchronous=FULL", nullptr);
  }
  if (rc != SQLITE_OK) return fail(rc, "cannot set the sync mode");

  std::string check;
  rc = QueryText(_db, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return fail(rc, "cannot check the database");
  if (check != "ok") {
    _lastError = "the database is damaged: " + check;
    sqlite3_close_v2(_db);
    _db = nullptr;
    return OpenResult::Broken;
  }

  rc = QueryText(_db, C_CreateTable, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot create the table");
  std::string version;
  rc = QueryText(_db, "PRAGMA user_version", &version);
  if (rc == SQLITE_OK && version == "0")
    rc = QueryText(_db, ("PRAGMA user_version=" + std::to_string(C_SchemaVersion)).c_str(), nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot write the schema version");

  if (!Prepare()) {
    // A table named prefs of another shape: not a file of ours.
    _lastError = std::string("unexpected table layout: ") + sqlite3_errmsg(_db);
    Finalize();
    sqlite3_close_v2(_db);
    _db = nullptr;
    return OpenResult::Broken;
  }
  if (!existed) SyncDirectoryOf(filePath);
  _path = filePath;
  _lastError.clear();
  return OpenResult::Ok;
}

bool KeyValueStore::Prepare() {
  return sqlite3_prepare_v2(_db,
                            "INSERT INTO prefs(key, value) VALUES(?1, ?2)"
                            " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, &_upsert, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(_db, "SELECT value FROM prefs WHERE key = ?1", -1, &_select, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &_delete, nullptr) == SQLITE_OK;
}

void KeyValueStore::Finalize() {
  sqlite3_finalize(_upsert);
  sqlite3_finalize(_select);
  sqlite3_finalize(_delete);
  _upsert = _select = _delete = nullptr;
}

bool KeyValueStore::Open(const std::string& filePath) {
  Close();
  std::lock_guard lock(_mutex);
  OpenResult r = TryOpen(filePath);
  if (r == OpenResult::Broken) {
    std::string reason = _lastError;
    auto aside = filePath + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::error_code ec;
    std::filesystem::rename(filePath, aside, ec);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      std::error_code ignored;
      if (std::filesystem::exists(filePath + suffix, ignored))
        std::filesystem::rename(filePath + suffix, aside + suffix, ignored);
    }
    if (ec) {
      _lastError = "the store is damaged (" + reason + ") and cannot be moved aside: " + ec.message();
      Log::Error("KeyValueStore: " + _lastError);
      return false;
    }
    Log::Error("KeyValueStore: " + filePath + " is damaged (" + reason + "); moved to " + aside +
               ", starting an empty store");
    r = TryOpen(filePath);
  }
  if (r != OpenResult::Ok) {
    Log::Error("KeyValueStore: cannot open " + filePath + ": " + _lastError);
    return false;
  }
  return true;
}

void KeyValueStore::Close() {
  std::lock_guard lock(_mutex);
  if (!_db) return;
  Finalize();
  // Closing the last connection checkpoints the log into the file.
  sqlite3_close_v2(_db);
  _db = nullptr;
}

bool KeyValueStore::Fail(const char* what, std::string_view key) const {
  _lastError = std::string(what) + " '" + std::string(key) + "': " + (_db ? sqlite3_errmsg(_db) : "the store is not open");
  Log::Error("KeyValueStore: " + _lastError);
  return false;
}

bool KeyValueStore::SetValue(std::string_view key, int kind, int64_t i, double d, std::string_view s) {
  std::lock_guard lock(_mutex);
  if (!_db) return Fail("cannot write", key);
  sqlite3_reset(_upsert);
  // An empty view may carry a null pointer, which would bind SQL NULL.
  const char* keyData = key.empty() ? "" : key.data();
  sqlite3_bind_text64(_upsert, 1, keyData, key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (kind == C_KindInt) {
    sqlite3_bind_int64(_upsert, 2, i);
  } else if (kind == C_KindFloat) {
    sqlite3_bind_double(_upsert, 2, d);
  } else {
    sqlite3_bind_text64(_upsert, 2, s.empty() ? "" : s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  int rc = sqlite3_step(_upsert);
  bool ok = rc == SQLITE_DONE;
  if (!ok) Fail("cannot write", key);
  sqlite3_reset(_upsert);
  sqlite3_clear_bindings(_upsert);
  if (ok) _lastError.clear();
  return ok;
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  return SetValue(key, C_KindText, 0, 0.0, value);
}

bool KeyValueStore::SetInt(std::string_view key, int value) { return SetValue(key, C_KindInt, value, 0.0, {}); }

bool KeyValueStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    std::lock_guard lock(_mutex);
    _lastError = "cannot write '" + std::string(key) + "': NaN is not a storable number";
    Log::Error("KeyValueStore: " + _lastError);
    return false;
  }
  return SetValue(key, C_KindFloat, 0, static_cast<double>(value), {});
}

std::optional<PrefEntry> KeyValueStore::Find(std::string_view key) const {
  std::lock_guard lock(_mutex);
  if (!_db) return std::nullopt;
  sqlite3_reset(_select);
  sqlite3_bind_text64(_select, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  std::optional<PrefEntry> out;
  int rc = sqlite3_step(_select);
  if (rc == SQLITE_ROW) {
    PrefEntry e;
    e.Key = std::string(key);
    switch (sqlite3_column_type(_select, 0)) {
      case SQLITE_INTEGER:
        e.Kind = PrefKind::Int;
        e.IntValue = sqlite3_column_int64(_select, 0);
        break;
      case SQLITE_FLOAT:
        e.Kind = PrefKind::Float;
        e.FloatValue = sqlite3_column_double(_select, 0);
        break;
      default: {
        e.Kind = PrefKind::Text;
        const unsigned char* t = sqlite3_column_text(_select, 0);
        int n = sqlite3_column_bytes(_select, 0);
        e.TextValue.assign(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(n));
        break;
      }
    }
    out = std::move(e);
  } else if (rc != SQLITE_DONE) {
    Fail("cannot read", key);
  }
  sqlite3_reset(_select);
  sqlite3_clear_bindings(_select);
  return out;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto e = Find(key);
  if (!e || e->Kind != PrefKind::Text) return std::string(defaultValue);
  return std::move(e->TextValue);
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  auto e = Find(key);
  if (!e || e->Kind != PrefKind::Int) return defaultValue;
  if (e->IntValue < std::numeric_limits<int>::min() || e->IntValue > std::numeric_limits<int>::max())
    return defaultValue;
  return static_cast<int>(e->IntValue);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  auto e = Find(key);
  if (!e || e->Kind != PrefKind::Float) return defaultValue;
  return static_cast<float>(e->FloatValue);
}

bool KeyValueStore::HasKey(std::string_view key) const { return Find(key).has_value(); }

std::vector<PrefEntry> KeyValueStore::List() const {
  std::vector<PrefEntry> out;
  std::vector<std::string> keys;
  {
    std::lock_guard lock(_mutex);
    if (!_db) return out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key FROM prefs ORDER BY key", -1, &st, nullptr) != SQLITE_OK) {
      Fail("cannot list", "");
      return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      keys.emplace_back(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    }
    sqlite3_finalize(st);
  }
  for (const auto& k : keys)
    if (auto e = Find(k)) out.push_back(std::move(*e));
  return out;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(_mutex);
  if (!_db) return Fail("cannot delete", key);
  sqlite3_reset(_delete);
  sqlite3_bind_text64(_delete, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  int rc = sqlite3_step(_delete);
  bool ok = rc == SQLITE_DONE;
  if (!ok) Fail("cannot delete", key);
  sqlite3_reset(_delete);
  sqlite3_clear_bindings(_delete);
  if (ok) _lastError.clear();
  return ok;
}

bool KeyValueStore::DeleteAll() {
  std::lock_guard lock(_mutex);
  if (!_db) return Fail("cannot delete", "*");
  char* msg = nullptr;
  int rc = sqlite3_exec(_db, "DELETE FROM prefs", nullptr, nullptr, &msg);
  sqlite3_free(msg);
  if (rc != SQLITE_OK) return Fail("cannot delete", "*");
  _lastError.clear();
  return true;
}

bool KeyValueStore::Save() {
  std::lock_guard lock(_mutex);
  if (!_db) return Fail("cannot flush", _path);
  // A rollback journal synced at every commit: nothing is left to force.
  if (!_wal) return true;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(_db, "PRAGMA wal_checkpoint(FULL)", -1, &st, nullptr);
  if (rc != SQLITE_OK) return Fail("cannot flush", _path);
  rc = sqlite3_step(st);
  // The row is (busy, frames in the log, frames checkpointed).
  bool complete = rc == SQLITE_ROW && sqlite3_column_int(st, 0) == 0;
  sqlite3_finalize(st);
  if (rc != SQLITE_ROW) return Fail("cannot flush", _path);
  if (!complete) {
    _lastError = "cannot flush '" + _path + "': another connection keeps the log busy";
    Log::Error("KeyValueStore: " + _lastError);
    return false;
  }
  _lastError.clear();
  return true;
}

}  // namespace eng
