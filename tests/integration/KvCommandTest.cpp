// The kv command as a script sees it: the kind each value gets, and exit
// codes that tell whether a change happened.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "integration/AppRun.h"
#include "support/TestEnv.h"

namespace {

dbtest::AppRun Kv(const std::string& dir, std::vector<std::string> args, const std::function<void()>& inChild = {}) {
  args.insert(args.begin(), "kv");
  args.push_back("--data-dir");
  args.push_back(dir);
  return dbtest::RunApp(args, dir, inChild);
}

std::string StoreFile(const std::string& dir) { return dir + "/" + eng::KeyValueStore::C_FileName; }

TEST(KvCommandTest, SetPicksTheKindByTheValueAndKeepsTheKindOfAKey) {
  const std::string dir = dbtest::TempDir("kv-kinds");
  struct Case {
    std::vector<std::string> Set;
    const char* Kind;
    const char* Shown;  // what get prints
  };
  const Case cases[] = {
      {{"coins", "120"}, "int", "120"},
      {{"speed", "1.5"}, "float", "1.5"},
      {{"name", "鸭子"}, "text", "鸭子"},
      {{"huge", "3000000000"}, "float", "3e+09"},  // past a 32-bit integer
      {{"zip", "007", "--text"}, "text", "007"},
      {{"ratio", "2", "--float"}, "float", "2"},
      {{"coins", "7"}, "int", "7"},           // an existing key keeps its kind
      {{"name", "12"}, "text", "12"},         // even when the value looks like a number
      {{"speed", "3"}, "float", "3"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> set = {"set"};
    set.insert(set.end(), c.Set.begin(), c.Set.end());
    SCOPED_TRACE(c.Set[0] + " = " + c.Set[1]);
    auto r = Kv(dir, set);
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    auto got = Kv(dir, {"get", c.Set[0]});
    EXPECT_EQ(got.ExitCode, 0) << got.Stderr;
    EXPECT_EQ(got.Stdout, std::string(c.Shown) + "\n");
    auto list = Kv(dir, {"list"});
    EXPECT_NE(list.Stdout.find(c.Set[0] + "\t" + c.Kind + "\t" + c.Shown + "\n"), std::string::npos) << list.Stdout;
  }
  EXPECT_EQ(Kv(dir, {"list"}).Stdout,
            "coins\tint\t7\nhuge\tfloat\t3e+09\nname\ttext\t12\nratio\tfloat\t2\nspeed\tfloat\t3\nzip\ttext\t007\n");
}

TEST(KvCommandTest, ExitCodesTellMissingKeysFromBadArguments) {
  const std::string dir = dbtest::TempDir("kv-codes");
  ASSERT_EQ(Kv(dir, {"set", "coins", "120"}).ExitCode, 0);
  struct Case {
    std::vector<std::string> Args;
    int Exit;
    const char* Says;  // on stderr
  };
  const Case cases[] = {
      {{"get", "nothing"}, 1, "no key nothing"},
      {{"del", "nothing"}, 0, ""},  // gone afterwards, as asked
      {{"set", "coins", "lots"}, 2, "coins holds an integer; lots is not one"},
      {{"set", "coins", "1.5", "--int"}, 2, "is not one"},
      {{}, 2, "missing command"},
      {{"frobnicate"}, 2, "unknown command frobnicate"},
      {{"get"}, 2, "wrong number of arguments for get"},
      {{"set", "coins"}, 2, "wrong number of arguments for set"},
      {{"get", "coins", "--int"}, 2, "only go with set"},
      {{"set", "a", "1", "--int", "--text"}, 2, "only one of"},
      {{"list", "--colour"}, 2, "unknown option --colour"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.Args) line += a + " ";
    SCOPED_TRACE(line);
    auto r = Kv(dir, c.Args);
    EXPECT_EQ(r.ExitCode, c.Exit) << r.Stderr;
    EXPECT_NE(r.Stderr.find(c.Says), std::string::npos) << r.Stderr;
    if (c.Exit == 2) {
      EXPECT_NE(r.Stderr.find("usage: duckbrawl kv"), std::string::npos);
    }
  }
  // The refused sets left the value alone; a delete removes it.
  EXPECT_EQ(Kv(dir, {"get", "coins"}).Stdout, "120\n");
  EXPECT_EQ(Kv(dir, {"del", "coins"}).ExitCode, 0);
  EXPECT_EQ(Kv(dir, {"get", "coins"}).ExitCode, 1);
}

TEST(KvCommandTest, AFailedWriteExitsOneAndAFailedFlushOnlyWarns) {
  // A store of a newer layout is read-only: the write fails, reads work.
  const std::string newer = dbtest::TempDir("kv-newer");
  ASSERT_EQ(Kv(newer, {"set", "coins", "5"}).ExitCode, 0);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile(newer).c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  for (std::vector<std::string> change : {std::vector<std::string>{"set", "coins", "6"}, {"del", "coins"}}) {
    auto r = Kv(newer, change);
    EXPECT_EQ(r.ExitCode, 1) << change[0];
    EXPECT_NE(r.Stderr.find("read-only"), std::string::npos) << r.Stderr;
  }
  EXPECT_EQ(Kv(newer, {"get", "coins"}).Stdout, "5\n");

  // The disk fills up after the commit: the change is in the log, but the
  // flush that copies it into the grown main file fails. Padding makes the
  // main file end far past where the log ends.
  const std::string full = dbtest::TempDir("kv-full");
  {
    eng::KeyValueStore kv;
    ASSERT_TRUE(kv.Open(StoreFile(full)));
    ASSERT_TRUE(kv.SetString("pad", std::string(150000, 'p')));
  }
  const std::string value(20000, 'v');
  auto r = Kv(full, {"set", "big", value}, [] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{100 * 1024, 100 * 1024};
    setrlimit(RLIMIT_FSIZE, &lim);
  });
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_NE(r.Stderr.find("warning: the change is written but not yet flushed"), std::string::npos) << r.Stderr;
  eng::LogCapture quiet;
  eng::KeyValueStore kv;
  ASSERT_TRUE(kv.Open(StoreFile(full)));
  EXPECT_EQ(kv.GetString("big"), value);
  EXPECT_TRUE(kv.Save());
}

}  // namespace
