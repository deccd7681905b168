#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace eng {
namespace {

constexpr int C_KindInt = 0;
constexpr int C_KindFloat = 1;
constexpr int C_KindText = 2;

// Another process (the kv command, a second instance) may hold the lock for a
// moment; wait for it rather than fail the write. Opening waits as long in
// total, retrying the steps that SQLite answers busy without waiting (a
// journal-mode change or a schema write racing another opener).
constexpr int C_BusyTimeoutMs = 5000;

constexpr const char* C_CreateTable =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value NOT NULL CHECK (typeof(value) IN ('integer', 'real', 'text'))"
    ")";

// What an SQLite failure means for opening the file.
enum class Trouble { Busy, Broken, ReadOnly, Io, Other };

Trouble Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
      return Trouble::Busy;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return Trouble::Broken;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return Trouble::ReadOnly;
    case SQLITE_IOERR:
    case SQLITE_FULL:
      return Trouble::Io;
    default:
      return Trouble::Other;
  }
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

// The file's name in a URI that opens it as unchangeable: how SQLite reads a
// WAL-mode file in a folder where it cannot make the log's index.
std::string ImmutableUri(const std::string& filePath) {
  std::string out = "file:";
  for (unsigned char c : std::filesystem::absolute(filePath).string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "?immutable=1";
}

uint64_t InodeOf(const std::string& filePath) {
#ifndef _WIN32
  struct stat st{};
  if (::stat(filePath.c_str(), &st) == 0) return static_cast<uint64_t>(st.st_ino);
#else
  (void)filePath;
#endif
  return 0;
}

// Whether the write-ahead log beside the file holds anything.
bool LogHasContent(const std::string& filePath) {
  std::error_code ec;
  auto size = std::filesystem::file_size(filePath + "-wal", ec);
  return !ec && size > 0;
}

// Renames from to to unless to exists; answers 0 or the errno value.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef __linux__
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // A file system without the atomic form: check, then rename.
  std::error_code ec;
  if (std::filesystem::exists(to, ec)) return EEXIST;
  std::filesystem::rename(from, to, ec);
  return ec ? (ec.value() ? ec.value() : EIO) : 0;
}

// Moves a damaged file and its companions aside to a name not used before
// (an earlier copy is never overwritten); answers that name, or empty with
// errorText set.
std::string MoveAside(const std::string& filePath, std::string& errorText) {
  const std::string stem = filePath + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  for (int n = 1; n <= 1000; ++n) {
    std::string aside = n == 1 ? stem : stem + "-" + std::to_string(n);
    int err = RenameNoReplace(filePath, aside);
    if (err == EEXIST) continue;
    if (err != 0) {
      errorText = std::error_code(err, std::generic_category()).message();
      return {};
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      std::error_code ignored;
      if (std::filesystem::exists(filePath + suffix, ignored)) RenameNoReplace(filePath + suffix, aside + suffix);
    }
    return aside;
  }
  errorText = "every set-aside name is taken";
  return {};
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

bool KeyValueStore::IsReadOnly() const {
  std::lock_guard lock(_mutex);
  return _db != nullptr && _readOnly;
}

std::string KeyValueStore::LastError() const {
  std::lock_guard lock(_mutex);
  return _lastError;
}

void KeyValueStore::CloseDb() {
  Finalize();
  sqlite3_close_v2(_db);
  _db = nullptr;
}

// Notes why the open failed, closes the connection and says what it means.
KeyValueStore::OpenResult KeyValueStore::Abandon(int rc, const char* what) {
  _lastError = std::string(what) + ": " + (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
  CloseDb();
  switch (Classify(rc)) {
    case Trouble::Busy: return OpenResult::Busy;
    case Trouble::Broken: return OpenResult::Broken;
    default: return OpenResult::Failed;
  }
}

KeyValueStore::OpenResult KeyValueStore::TryOpen(const std::string& filePath, int waitMs) {
  std::error_code ec;
  auto parent = std::filesystem::path(filePath).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  bool existed = std::filesystem::exists(filePath, ec);
  _examinedInode = 0;
  _readOnly = false;
  _readOnlyReason.clear();
  _wal = false;

  int rc = sqlite3_open_v2(filePath.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    std::string why = std::string("cannot open it for writing: ") + (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
    if (existed && Classify(rc) == Trouble::ReadOnly) {
      CloseDb();
      return OpenReadOnly(filePath, why, waitMs);
    }
    return Abandon(rc, "cannot open the database");
  }
  sqlite3_extended_result_codes(_db, 1);
  sqlite3_busy_timeout(_db, waitMs);
  _examinedInode = InodeOf(filePath);
  if (sqlite3_db_readonly(_db, "main") == 1) {
    CloseDb();
    return OpenReadOnly(filePath, "the file is write-protected", waitMs);
  }

  // The folder takes no new files (read-only folder or medium): neither a
  // log nor a rollback journal can be made, so nothing can be written.
  auto folderReadOnly = [&] {
    std::string why = std::string("the folder cannot be written: ") + sqlite3_errmsg(_db);
    CloseDb();
    return OpenReadOnly(filePath, why, waitMs);
  };
  // A newer layout is read before anything, even the journal mode, is
  // changed in the file.
  std::string version;
  rc = QueryText(_db, "PRAGMA user_version", &version);
  if (rc != SQLITE_OK && Classify(rc) == Trouble::ReadOnly) return folderReadOnly();
  if (rc != SQLITE_OK) return Abandon(rc, "cannot read the layout version");
  if (std::atoll(version.c_str()) > C_SchemaVersion) {
    CloseDb();
    return OpenReadOnly(filePath, {}, waitMs);
  }

  std::string mode;
  rc = QueryText(_db, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK && Classify(rc) == Trouble::ReadOnly) return folderReadOnly();
  if (rc != SQLITE_OK) return Abandon(rc, "cannot set the journal mode");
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
  if (rc != SQLITE_OK) return Abandon(rc, "cannot set the sync mode");
  // Replaced and deleted values are zeroed, not left in free space, so a
  // value removed from the store is gone from the file.
  rc = QueryText(_db, "PRAGMA secure_delete=ON", nullptr);
  if (rc != SQLITE_OK) return Abandon(rc, "cannot set secure delete");

  std::string check;
  rc = QueryText(_db, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return Abandon(rc, "cannot check the database");
  if (check != "ok") {
    _lastError = "the database is damaged: " + check;
    CloseDb();
    return OpenResult::Broken;
  }

  // The layout is read and, for a new file, made in one write transaction,
  // so that processes opening a new file together never see half of it.
  rc = QueryText(_db, "BEGIN IMMEDIATE", nullptr);
  if (rc != SQLITE_OK) return Abandon(rc, "cannot read the layout");
  OpenResult layout = CheckLayout(true);
  if (layout != OpenResult::Ok) {
    QueryText(_db, "ROLLBACK", nullptr);
    CloseDb();
    // A newer layout: read it, never write into it.
    if (!_readOnlyReason.empty()) return OpenReadOnly(filePath, _readOnlyReason, waitMs);
    return layout;
  }
  rc = QueryText(_db, "COMMIT", nullptr);
  if (rc != SQLITE_OK) {
    QueryText(_db, "ROLLBACK", nullptr);
    return Abandon(rc, "cannot write the layout");
  }

  if (!Prepare()) return Abandon(sqlite3_errcode(_db), "cannot prepare the statements");
  sqlite3_busy_timeout(_db, C_BusyTimeoutMs);
  if (!existed) SyncDirectoryOf(filePath);
  return OpenResult::Ok;
}

// Reads the layout version and the shape of the prefs table; on a writable
// connection inside a write transaction it also makes them when missing. A
// newer layout answers Failed with _readOnlyReason set.
KeyValueStore::OpenResult KeyValueStore::CheckLayout(bool writable) {
  std::string versionText;
  int rc = QueryText(_db, "PRAGMA user_version", &versionText);
  if (rc != SQLITE_OK) {
    _lastError = std::string("cannot read the layout version: ") + sqlite3_errmsg(_db);
    return Classify(rc) == Trouble::Busy ? OpenResult::Busy : OpenResult::Failed;
  }
  const long long version = std::atoll(versionText.c_str());
  if (version > C_SchemaVersion) {
    _readOnlyReason = "it has layout version " + versionText + ", newer than this build's " +
                      std::to_string(C_SchemaVersion) + "; a newer version of the game wrote it";
    _lastError = _readOnlyReason;
    return OpenResult::Failed;
  }
  if (version < 0) {
    _lastError = "unexpected layout version " + versionText;
    return OpenResult::Broken;
  }

  // The table must be exactly ours: a column more (say one that is required)
  // would make every write fail later.
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(_db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    _lastError = std::string("cannot read the table layout: ") + sqlite3_errmsg(_db);
    return Classify(rc) == Trouble::Busy ? OpenResult::Busy : OpenResult::Failed;
  }
  std::vector<std::pair<std::string, int>> columns;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(st, 0);
    columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "", sqlite3_column_int(st, 1));
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    _lastError = std::string("cannot read the table layout: ") + sqlite3_errmsg(_db);
    return Classify(rc) == Trouble::Busy ? OpenResult::Busy : OpenResult::Failed;
  }
  if (columns.empty()) {
    if (!writable) {
      _lastError = "it holds no values table and cannot be written";
      return OpenResult::Failed;
    }
    rc = QueryText(_db, C_CreateTable, nullptr);
    if (rc != SQLITE_OK) {
      _lastError = std::string("cannot create the table: ") + sqlite3_errmsg(_db);
      return Classify(rc) == Trouble::Busy ? OpenResult::Busy : OpenResult::Failed;
    }
  } else {
    const std::vector<std::pair<std::string, int>> ours = {{"key", 1}, {"value", 0}};
    if (columns != ours) {
      std::string names;
      for (const auto& c : columns) names += (names.empty() ? "" : ", ") + c.first;
      _lastError = "unexpected table layout (columns " + names + ")";
      return OpenResult::Broken;
    }
  }
  if (version == 0 && writable) {
    rc = QueryText(_db, ("PRAGMA user_version=" + std::to_string(C_SchemaVersion)).c_str(), nullptr);
    if (rc != SQLITE_OK) {
      _lastError = std::string("cannot write the layout version: ") + sqlite3_errmsg(_db);
      return Classify(rc) == Trouble::Busy ? OpenResult::Busy : OpenResult::Failed;
    }
  }
  return OpenResult::Ok;
}

// Opens a file that must not or cannot be written: values read, writes are
// refused with reason.
KeyValueStore::OpenResult KeyValueStore::OpenReadOnly(const std::string& filePath, const std::string& reason,
                                                      int waitMs) {
  int rc = sqlite3_open_v2(filePath.c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return Abandon(rc, "cannot open the database for reading");
  sqlite3_extended_result_codes(_db, 1);
  sqlite3_busy_timeout(_db, waitMs);
  _examinedInode = InodeOf(filePath);
  std::string version;
  rc = QueryText(_db, "PRAGMA user_version", &version);
  if (rc != SQLITE_OK && (Classify(rc) == Trouble::ReadOnly || Classify(rc) == Trouble::Io) && !LogHasContent(filePath)) {
    // A WAL-mode file whose log index cannot be made here (nobody can write
    // in this folder, or the disk is full): the file can be read as
    // unchangeable. Not over a log with commits in it: those would be
    // skipped, and the file read as older than it is.
    CloseDb();
    rc = sqlite3_open_v2(ImmutableUri(filePath).c_str(), &_db,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Abandon(rc, "cannot open the database for reading");
    sqlite3_extended_result_codes(_db, 1);
    rc = QueryText(_db, "PRAGMA user_version", &version);
  }
  if (rc != SQLITE_OK) return Abandon(rc, "cannot read the database");

  std::string check;
  rc = QueryText(_db, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return Abandon(rc, "cannot check the database");
  if (check != "ok") {
    _lastError = "the database is damaged: " + check;
    CloseDb();
    return OpenResult::Broken;
  }
  _readOnlyReason.clear();
  OpenResult layout = CheckLayout(false);
  if (layout != OpenResult::Ok && _readOnlyReason.empty()) {
    CloseDb();
    return layout;
  }
  if (_readOnlyReason.empty()) _readOnlyReason = reason;
  // A newer layout may have changed the table; reading needs only this.
  rc = sqlite3_prepare_v2(_db, "SELECT value FROM prefs WHERE key = ?1", -1, &_select, nullptr);
  if (rc != SQLITE_OK) return Abandon(rc, "cannot read the values table");
  sqlite3_busy_timeout(_db, C_BusyTimeoutMs);
  _readOnly = true;
  _wal = false;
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

KeyValueStore::OpenResult KeyValueStore::OpenWaiting(const std::string& filePath) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(C_BusyTimeoutMs);
  auto leftMs = [&] {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<decltype(ms)>(ms, 1));
  };
  OpenResult r = TryOpen(filePath, leftMs());
  for (int attempt = 1; r == OpenResult::Busy && Clock::now() < deadline; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(2 * attempt, 50)));
    r = TryOpen(filePath, leftMs());
  }
  if (r == OpenResult::Busy) {
    _lastError = "another process kept it busy for " + std::to_string(C_BusyTimeoutMs / 1000) + " s (" + _lastError + ")";
    r = OpenResult::Failed;
  }
  return r;
}

bool KeyValueStore::Open(const std::string& filePath) {
  Close();
  std::lock_guard lock(_mutex);
  std::error_code ec;
  const bool existed = std::filesystem::exists(filePath, ec);
  _writesBlocked = false;
  OpenResult r = OpenWaiting(filePath);
  for (int tries = 0; r == OpenResult::Broken && tries < 3; ++tries) {
    std::string reason = _lastError;
    if (_examinedInode != 0 && InodeOf(filePath) != _examinedInode) {
      // Another process moved it aside first and started a new file.
      r = OpenWaiting(filePath);
      continue;
    }
    std::string moveError;
    std::string aside = MoveAside(filePath, moveError);
    if (aside.empty()) {
      _lastError = "the store is damaged (" + reason + ") and cannot be moved aside: " + moveError;
      Log::Error("KeyValueStore: " + _lastError);
      return false;
    }
    Log::Error("KeyValueStore: " + filePath + " is damaged (" + reason + "); moved to " + aside +
               ", starting an empty store");
    r = OpenWaiting(filePath);
  }
  if (r == OpenResult::Failed && existed) {
    // It cannot be opened for writing now (a full disk, an I/O error, a lock
    // held too long): read what is there and refuse writes until a reopen
    // succeeds. Such a file is never moved aside.
    const std::string why = _lastError;
    r = OpenReadOnly(filePath, "cannot open it for writing: " + why, C_BusyTimeoutMs);
    if (r == OpenResult::Ok) {
      _writesBlocked = true;
    } else {
      _lastError = why + "; it cannot be read either: " + _lastError;
      r = OpenResult::Failed;
    }
  }
  if (r != OpenResult::Ok) {
    if (!_quiet) Log::Error("KeyValueStore: cannot open " + filePath + ": " + _lastError);
    return false;
  }
  _path = filePath;
  _lastError.clear();
  if (_readOnly && !_quiet)
    Log::Error("KeyValueStore: " + filePath + " opened read-only (" + _readOnlyReason + "); changes will not be saved");
  return true;
}

bool KeyValueStore::ReopenForWriting() {
  std::string path;
  {
    std::lock_guard lock(_mutex);
    if (!_db || !_writesBlocked) return _db != nullptr && !_readOnly;
    path = _path;
    _quiet = true;
  }
  const bool opened = Open(path);
  std::lock_guard lock(_mutex);
  _quiet = false;
  return opened && !_readOnly;
}

bool KeyValueStore::WritesBlocked() const {
  std::lock_guard lock(_mutex);
  return _db != nullptr && _writesBlocked;
}

void KeyValueStore::Close() {
  std::lock_guard lock(_mutex);
  if (!_db) return;
  // Closing the last connection checkpoints the log into the file.
  CloseDb();
  _readOnly = false;
  _readOnlyReason.clear();
  _writesBlocked = false;
}

bool KeyValueStore::Refuse(const char* what, std::string_view key) const {
  _lastError = std::string(what) + " '" + std::string(key) + "': the store is read-only (" + _readOnlyReason + ")";
  if (!_quiet) Log::Error("KeyValueStore: " + _lastError);
  return false;
}

bool KeyValueStore::Fail(const char* what, std::string_view key) const {
  _lastError = std::string(what) + " '" + std::string(key) + "': " + (_db ? sqlite3_errmsg(_db) : "the store is not open");
  if (!_quiet) Log::Error("KeyValueStore: " + _lastError);
  return false;
}

void KeyValueStore::Committed() {
  _lastError.clear();
  Application::FlushPersistentData();
}

bool KeyValueStore::Upsert(std::string_view key, int kind, int64_t i, double d, std::string_view s) {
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
  return ok;
}

bool KeyValueStore::SetValue(std::string_view key, int kind, int64_t i, double d, std::string_view s) {
  std::lock_guard lock(_mutex);
  if (!_db) return Fail("cannot write", key);
  if (_readOnly) return Refuse("cannot write", key);
  bool ok = Upsert(key, kind, i, d, s);
  if (ok) Committed();
  return ok;
}

bool KeyValueStore::SetStrings(const std::vector<std::pair<std::string, std::string>>& values) {
  std::vector<PrefChange> changes(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    changes[i].Entry.Key = values[i].first;
    changes[i].Entry.TextValue = values[i].second;
  }
  return Apply(changes);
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
  if (_readOnly) return Refuse("cannot delete", key);
  sqlite3_reset(_delete);
  sqlite3_bind_text64(_delete, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  int rc = sqlite3_step(_delete);
  bool ok = rc == SQLITE_DONE;
  if (!ok) Fail("cannot delete", key);
  sqlite3_reset(_delete);
  sqlite3_clear_bindings(_delete);
  if (ok) Committed();
  return ok;
}

bool KeyValueStore::DeleteAll() {
  std::lock_guard lock(_mutex);
  if (!_db) return Fail("cannot delete", "*");
  if (_readOnly) return Refuse("cannot delete", "*");
  char* msg = nullptr;
  int rc = sqlite3_exec(_db, "DELETE FROM prefs", nullptr, nullptr, &msg);
  sqlite3_free(msg);
  if (rc != SQLITE_OK) return Fail("cannot delete", "*");
  Committed();
  return true;
}

bool KeyValueStore::Save() {
  std::lock_guard lock(_mutex);
  if (!_db) return Fail("cannot flush", _path);
  if (_readOnly) return Refuse("cannot flush", _path);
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

bool KeyValueStore::Apply(const std::vector<PrefChange>& changes, bool quiet) {
  std::lock_guard lock(_mutex);
  _quiet = quiet;
  struct Loud {
    bool& Quiet;
    ~Loud() { Quiet = false; }
  } loud{_quiet};
  std::string keys;
  for (const auto& c : changes) keys += (keys.empty() ? "" : "', '") + c.Entry.Key;
  if (!_db) return Fail("cannot write", keys);
  if (_readOnly) return Refuse("cannot write", keys);
  if (changes.empty()) return true;
  if (QueryText(_db, "BEGIN IMMEDIATE", nullptr) != SQLITE_OK) return Fail("cannot write", keys);
  bool ok = true;
  for (const PrefChange& c : changes) {
    const PrefEntry& e = c.Entry;
    if (c.Delete) {
      sqlite3_reset(_delete);
      sqlite3_bind_text64(_delete, 1, e.Key.data(), e.Key.size(), SQLITE_STATIC, SQLITE_UTF8);
      ok = sqlite3_step(_delete) == SQLITE_DONE;
      if (!ok) Fail("cannot delete", e.Key);
      sqlite3_reset(_delete);
      sqlite3_clear_bindings(_delete);
    } else if (e.Kind == PrefKind::Int) {
      ok = Upsert(e.Key, C_KindInt, e.IntValue, 0.0, {});
    } else if (e.Kind == PrefKind::Float) {
      ok = Upsert(e.Key, C_KindFloat, 0, e.FloatValue, {});
    } else {
      ok = Upsert(e.Key, C_KindText, 0, 0.0, e.TextValue);
    }
    if (!ok) break;
  }
  if (ok && QueryText(_db, "COMMIT", nullptr) != SQLITE_OK) ok = Fail("cannot write", keys);
  if (!ok) {
    const std::string why = _lastError;
    QueryText(_db, "ROLLBACK", nullptr);
    _lastError = why;
    return false;
  }
  Committed();
  return true;
}

}  // namespace eng
