// The store on a full disk (the fault layer of StorageFaults): writes that
// cannot be stored are kept and read back, and stored once space returns; a
// file that can only be read is read; a file that cannot be opened at all is
// never written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/StorageFaults.h"
#include "engine/storage/StoreFixture.h"

using eng::KeyValueStore;
using eng::Prefs;
using eng::PrefsHealth;
using eng::StorageFaults;

namespace {

class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override { StorageFaults::SetDiskFull(false); }
  void TearDown() override {
    StorageFaults::SetDiskFull(false);
    Prefs::Close();
  }
  // What another process reads in the file now.
  std::string OnDisk(const std::string& key) {
    return dbtest::RawQuery(_dir.File(), "SELECT value FROM prefs WHERE key = '" + key + "'");
  }
  // Values committed by a process that is killed before it closes the store,
  // so they are in the write-ahead log only.
  void WriteAndDie(const std::string& key, const std::string& value) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      KeyValueStore kv;
      if (!kv.Open(_dir.File()) || !kv.SetString(key, value)) _exit(1);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  dbtest::StoreDir _dir;
};

TEST_F(FullDisk, RefusedWritesAreKeptReadBackAndStoredWhenSpaceReturns) {
  ASSERT_TRUE(Prefs::Open(_dir.Dir().string()));
  ASSERT_TRUE(Prefs::SetString("old", "1"));
  ASSERT_TRUE(Prefs::SetString("gone", "x"));
  EXPECT_EQ(Prefs::Health(), PrefsHealth::Ok);

  StorageFaults::SetDiskFull(true);
  const std::string profile(64 * 1024, 'p');
  {
    eng::LogCapture log;
    EXPECT_FALSE(Prefs::SetString("profile", profile));
    EXPECT_FALSE(Prefs::SetInt("coins", 70));
    EXPECT_FALSE(Prefs::DeleteKey("gone"));
    EXPECT_FALSE(Prefs::SetStrings({{"a", "A"}, {"b", "B"}}));
    EXPECT_TRUE(log.ContainsError("keeping the values in memory"));
  }
  EXPECT_EQ(Prefs::Health(), PrefsHealth::Unsaved);
  EXPECT_EQ(Prefs::UnsavedCount(), 5u);
  // The game reads what it wrote; the file does not have it.
  EXPECT_EQ(Prefs::GetString("profile"), profile);
  EXPECT_EQ(Prefs::GetInt("coins"), 70);
  EXPECT_FALSE(Prefs::HasKey("gone"));
  EXPECT_EQ(OnDisk("profile"), "<no row>");
  EXPECT_EQ(OnDisk("gone"), "x");
  {
    eng::LogCapture log;
    EXPECT_FALSE(Prefs::RetryUnsaved());
    EXPECT_FALSE(Prefs::Save());
  }

  StorageFaults::SetDiskFull(false);
  ASSERT_TRUE(Prefs::RetryUnsaved());
  EXPECT_EQ(Prefs::Health(), PrefsHealth::Ok);
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(_dir.Dir().string()));
  EXPECT_EQ(Prefs::GetString("profile"), profile);
  EXPECT_EQ(Prefs::GetInt("coins"), 70);
  EXPECT_EQ(Prefs::GetString("b"), "B");
  EXPECT_EQ(Prefs::GetString("old"), "1");
  EXPECT_FALSE(Prefs::HasKey("gone"));
}

TEST_F(FullDisk, WhileValuesWaitANewWriteGoesWithThemInOneTransaction) {
  ASSERT_TRUE(Prefs::Open(_dir.Dir().string()));
  StorageFaults::SetDiskFull(true);
  {
    eng::LogCapture log;
    EXPECT_FALSE(Prefs::SetStrings({{"coins", std::string(40000, 'c')}, {"rescue", "collected"}}));
  }
  StorageFaults::SetDiskFull(false);
  // The next write stores the waiting deed with it, never half of it.
  EXPECT_TRUE(Prefs::SetString("coins", "50"));
  EXPECT_EQ(Prefs::Health(), PrefsHealth::Ok);
  EXPECT_EQ(OnDisk("coins"), "50");
  EXPECT_EQ(OnDisk("rescue"), "collected");
}

TEST_F(FullDisk, AStoreThatCannotBeOpenedForWritingIsReadAndWrittenOnceItCan) {
  {
    KeyValueStore kv;
    ASSERT_TRUE(kv.Open(_dir.File()));
    ASSERT_TRUE(kv.SetString("DataStorage", "progress"));
  }  // closed: its log is folded into the file
  StorageFaults::SetDiskFull(true);
  {
    eng::LogCapture log;
    ASSERT_TRUE(Prefs::Open(_dir.Dir().string()));
    EXPECT_TRUE(log.ContainsError("opened read-only"));
  }
  EXPECT_TRUE(Prefs::Store().WritesBlocked());
  EXPECT_EQ(Prefs::GetString("DataStorage"), "progress");  // not a blank profile
  {
    eng::LogCapture log;
    EXPECT_FALSE(Prefs::SetString("DataStorage", "more progress"));
  }
  EXPECT_EQ(Prefs::Health(), PrefsHealth::Unsaved);
  EXPECT_EQ(Prefs::GetString("DataStorage"), "more progress");

  StorageFaults::SetDiskFull(false);
  ASSERT_TRUE(Prefs::RetryUnsaved());
  EXPECT_FALSE(Prefs::Store().WritesBlocked());
  EXPECT_EQ(OnDisk("DataStorage"), "more progress");
  EXPECT_EQ(_dir.CountFiles(".broken-"), 0);
}

TEST_F(FullDisk, AStoreThatCannotBeOpenedAtAllIsNeverWritten) {
  WriteAndDie("DataStorage", "progress");  // the value is in the log only
  std::filesystem::remove(_dir.File() + "-shm");
  const std::string file = dbtest::ReadFile(_dir.File());
  const std::string log = dbtest::ReadFile(_dir.File() + "-wal");
  ASSERT_FALSE(log.empty());

  StorageFaults::SetDiskFull(true);
  {
    eng::LogCapture capture;
    EXPECT_FALSE(Prefs::Open(_dir.Dir().string()));
    EXPECT_TRUE(capture.ContainsError("exists but cannot be opened"));
  }
  EXPECT_EQ(Prefs::Health(), PrefsHealth::Unreadable);
  EXPECT_FALSE(Prefs::IsOpen());
  // The launch plays on in memory...
  EXPECT_TRUE(Prefs::SetString("DataStorage", "blank"));
  EXPECT_EQ(Prefs::GetString("DataStorage"), "blank");
  StorageFaults::SetDiskFull(false);
  EXPECT_TRUE(Prefs::RetryUnsaved());
  EXPECT_TRUE(Prefs::Save());
  Prefs::Close();
  // ...and the saves that exist are left exactly as they were.
  EXPECT_EQ(dbtest::ReadFile(_dir.File()), file);
  EXPECT_EQ(dbtest::ReadFile(_dir.File() + "-wal"), log);
  EXPECT_EQ(_dir.CountFiles(".broken-"), 0);
  KeyValueStore kv;
  ASSERT_TRUE(kv.Open(_dir.File()));
  EXPECT_EQ(kv.GetString("DataStorage"), "progress");
}

TEST_F(FullDisk, AFirstLaunchOnAFullDiskKeepsItsValuesUntilTheStoreCanBeMade) {
  StorageFaults::SetDiskFull(true);
  {
    eng::LogCapture log;
    EXPECT_FALSE(Prefs::Open(_dir.Dir().string()));
    EXPECT_FALSE(Prefs::SetInt("PolicyFlag", 1));
  }
  // No saves existed: nothing to protect, so no stand-in, and it says so.
  EXPECT_EQ(Prefs::Health(), PrefsHealth::Unsaved);
  EXPECT_EQ(Prefs::GetInt("PolicyFlag"), 1);
  StorageFaults::SetDiskFull(false);
  ASSERT_TRUE(Prefs::RetryUnsaved());
  EXPECT_EQ(Prefs::Health(), PrefsHealth::Ok);
  EXPECT_EQ(OnDisk("PolicyFlag"), "1");
}

}  // namespace
