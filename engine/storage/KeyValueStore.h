#pragma once
// A persistent key-value store of text, integer and float values in one
// SQLite database file.
//
// What "written" means:
//   - A Set* or Delete* that returns true is committed: it is in the database
//     file (write-ahead log) and survives the process being killed at any
//     moment, including SIGKILL.
//   - Save() additionally forces everything committed onto the disk (fsync),
//     so it also survives a power loss or an OS crash.
//   - A Set* that returns false (disk full, I/O error, store not open or
//     read-only) changed nothing: the previous value stays.
// The file is never left corrupt by a kill: every change is one SQLite
// transaction and the log is replayed or discarded when the file is opened.
//
// Reading a key as another kind than it was written answers the default, so a
// text never turns into a number by accident. The schema is documented in
// engine/storage/README.md.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

enum class PrefKind { Int, Float, Text };

// One stored value, as the store lists it.
struct PrefEntry {
  std::string Key;
  PrefKind Kind = PrefKind::Text;
  int64_t IntValue = 0;
  double FloatValue = 0.0;
  std::string TextValue;
};

// One change of a batch (KeyValueStore::Apply): the entry to store, or with
// Delete set, its key to remove.
struct PrefChange {
  PrefEntry Entry;
  bool Delete = false;
};

class KeyValueStore {
 public:
  static constexpr const char* C_FileName = "prefs.sqlite3";
  static constexpr int C_SchemaVersion = 1;

  KeyValueStore() = default;
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Opens the database file at filePath, creating it and its folder when
  // missing. Another process opening or writing the same file is waited for
  // (5 s at most). A file that is not a readable database of ours is moved
  // aside to "<file>.broken-<seconds since 1970>" (with "-2", "-3", ... when
  // that name is taken) and a fresh store is started; the error log says so.
  // A file that cannot be written (read-only folder or medium) or that has a
  // newer layout than this build knows opens read-only, with an error in the
  // log. False when no store could be opened at all.
  bool Open(const std::string& filePath);
  // Closes the file; committed values stay on disk.
  void Close();
  bool IsOpen() const;
  const std::string& FilePath() const { return _path; }
  // True when the write-ahead log is in use (else a rollback journal with a
  // sync at every commit, for file systems without shared memory).
  bool UsesWal() const { return _wal; }
  // True when values can be read but every write fails (see Open).
  bool IsReadOnly() const;
  // The reason of the last failure, empty after a success.
  std::string LastError() const;

  bool SetString(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, int value);
  // NaN cannot be stored and is refused.
  bool SetFloat(std::string_view key, float value);
  // Several texts in one transaction: all of them are written, or none (a
  // kill or a failure keeps every previous value).
  bool SetStrings(const std::vector<std::pair<std::string, std::string>>& values);

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;

  // The stored value of any kind, or absent.
  std::optional<PrefEntry> Find(std::string_view key) const;
  bool HasKey(std::string_view key) const;
  // Every entry, ordered by key.
  std::vector<PrefEntry> List() const;

  // True when the key is gone afterwards (also when it was never there).
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Forces every committed change onto the disk.
  bool Save();

  // Several changes in one transaction: all of them, or none. quiet: a
  // failure sets LastError but logs nothing (for retries of the same write).
  bool Apply(const std::vector<PrefChange>& changes, bool quiet = false);
  // True when the file was opened read-only only because it could not be
  // opened for writing then (a full disk, an I/O error): a reopen may work.
  bool WritesBlocked() const;
  // For a store with WritesBlocked: opens the same file again, quietly;
  // true when it can be written now (also for a store that could already).
  bool ReopenForWriting();

 private:
  enum class OpenResult { Ok, Busy, Broken, Failed };
  OpenResult OpenWaiting(const std::string& filePath);
  // waitMs: how long SQLite itself may wait for a lock in this attempt.
  OpenResult TryOpen(const std::string& filePath, int waitMs);
  OpenResult OpenReadOnly(const std::string& filePath, const std::string& reason, int waitMs);
  OpenResult CheckLayout(bool writable);
  OpenResult Abandon(int rc, const char* what);
  bool Prepare();
  void Finalize();
  void CloseDb();
  bool Fail(const char* what, std::string_view key) const;
  bool Refuse(const char* what, std::string_view key) const;
  // A write committed: clears the last error and hands the file on to where
  // the platform keeps it (Application::FlushPersistentData).
  void Committed();
  bool SetValue(std::string_view key, int kind, int64_t i, double d, std::string_view s);
  // One upsert with the lock held; false (logged, LastError set) on failure.
  bool Upsert(std::string_view key, int kind, int64_t i, double d, std::string_view s);

  mutable std::mutex _mutex;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _select = nullptr;
  sqlite3_stmt* _delete = nullptr;
  std::string _path;
  bool _wal = false;
  bool _readOnly = false;
  bool _writesBlocked = false;
  // Failures set LastError without a log line (retries).
  bool _quiet = false;
  std::string _readOnlyReason;
  // The file judged damaged, so that a file another process has just put in
  // its place is not moved aside by mistake.
  uint64_t _examinedInode = 0;
  mutable std::string _lastError;
};

}  // namespace eng
