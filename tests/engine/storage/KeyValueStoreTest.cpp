/*
 * Exercises a key-value store kept in one SQLite file, mostly by writing through one
 * KeyValueStore, letting its scope end, and reading the same path through a second one, so the
 * answers must come from the file. Each test, and each damage case, makes its own StoreDir,
 * declared before the stores so that the folder is removed after they are destroyed. Damage is
 * planted in the file before Open, and failed writes are provoked in a forked child with a file
 * size limit. A LogCapture has to exist before the call whose error it should collect. The last
 * test covers the static Prefs facade, which is opened with a folder instead of a file.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/StoreFixture.h"

using eng::KeyValueStore;
using eng::PrefKind;

using dbtest::ReadFile;

TEST(KeyValueStore, ValuesOfEachKindRoundTripAcrossReopen) {
  dbtest::StoreDir dir;
  // The explicit length 3 keeps the NUL and the b; built from the bare literal, the string would
  // stop at "a".
  const std::string nulText("a\0b", 3);
  const std::string chinese = "正在加载!";
  {
    KeyValueStore kv;
    ASSERT_TRUE(kv.Open(dir.File()));
    EXPECT_TRUE(kv.UsesWal());
    EXPECT_TRUE(kv.SetString("text", chinese));
    EXPECT_TRUE(kv.SetString("nul", nulText));
    EXPECT_TRUE(kv.SetString("empty", ""));
    EXPECT_TRUE(kv.SetString("", "empty key"));
    EXPECT_TRUE(kv.SetInt("min", std::numeric_limits<int>::min()));
    EXPECT_TRUE(kv.SetInt("max", std::numeric_limits<int>::max()));
    EXPECT_TRUE(kv.SetFloat("f", 0.1f));
    EXPECT_TRUE(kv.SetFloat("inf", std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(kv.SetInt("over", 1));
    EXPECT_TRUE(kv.SetString("over", "now text"));  // a key changes kind with its last write
  }
  KeyValueStore kv;
  ASSERT_TRUE(kv.Open(dir.File()));
  EXPECT_EQ(kv.GetString("text"), chinese);
  EXPECT_EQ(kv.GetString("nul"), nulText);
  // The default differs from the stored value, so a store that took an empty text for a missing
  // key would answer "def" and fail.
  EXPECT_EQ(kv.GetString("empty", "def"), "");
  EXPECT_TRUE(kv.HasKey("empty"));
  EXPECT_EQ(kv.GetString(""), "empty key");
  EXPECT_EQ(kv.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(kv.GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(kv.GetFloat("f"), 0.1f);
  EXPECT_TRUE(std::isinf(kv.GetFloat("inf")));
  EXPECT_EQ(kv.GetString("over"), "now text");
  // The text replaced the int 1 under this key, so an int read finds another kind and answers its
  // default.
  EXPECT_EQ(kv.GetInt("over", 7), 7);

  auto list = kv.List();
  // Ten writes but nine keys, because the two writes to "over" share one entry.
  ASSERT_EQ(list.size(), 9u);
  EXPECT_EQ(list.front().Key, "");  // ordered by key
  EXPECT_EQ(list[1].Key, "empty");
}

TEST(KeyValueStore, MissingKeysAndOtherKindsAnswerTheDefault) {
  dbtest::StoreDir dir;
  KeyValueStore kv;
  ASSERT_TRUE(kv.Open(dir.File()));
  ASSERT_TRUE(kv.SetString("s", "12"));
  ASSERT_TRUE(kv.SetInt("i", 12));
  ASSERT_TRUE(kv.SetFloat("f", 1.5f));

  struct Case {
    const char* Key;
    std::string Text;
    int Int;
    float Float;
  };
  // Each row gives the expected answers to the three getters for one key. Nothing is converted
  // between kinds: the text "12" is not parsed as an int, and the int 12 reads neither as "12" nor
  // as 12.0f.
  const Case cases[] = {
      {"missing", "d", -1, -1.5f},
      {"s", "12", -1, -1.5f},
      {"i", "d", 12, -1.5f},
      {"f", "d", -1, 1.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Key);
    EXPECT_EQ(kv.GetString(c.Key, "d"), c.Text);
    EXPECT_EQ(kv.GetInt(c.Key, -1), c.Int);
    EXPECT_EQ(kv.GetFloat(c.Key, -1.5f), c.Float);
  }
  EXPECT_FALSE(kv.HasKey("missing"));
  EXPECT_TRUE(kv.HasKey("s"));
}

TEST(KeyValueStore, DeleteKeyAndDeleteAllPersist) {
  dbtest::StoreDir dir;
  {
    KeyValueStore kv;
    ASSERT_TRUE(kv.Open(dir.File()));
    kv.SetInt("a", 1);
    kv.SetInt("b", 2);
    kv.SetInt("c", 3);
    EXPECT_TRUE(kv.DeleteKey("a"));
    // Deleting a key that does not exist counts as success, so callers need no HasKey check first.
    EXPECT_TRUE(kv.DeleteKey("never there"));
    EXPECT_FALSE(kv.HasKey("a"));
  }
  {
    KeyValueStore kv;
    ASSERT_TRUE(kv.Open(dir.File()));
    EXPECT_FALSE(kv.HasKey("a"));
    EXPECT_EQ(kv.GetInt("b"), 2);
    EXPECT_TRUE(kv.DeleteAll());
    EXPECT_TRUE(kv.List().empty());
  }
  KeyValueStore kv;
  ASSERT_TRUE(kv.Open(dir.File()));
  EXPECT_TRUE(kv.List().empty());
}

TEST(KeyValueStore, RefusedWritesKeepThePreviousValue) {
  dbtest::StoreDir dir;
  KeyValueStore kv;
  eng::LogCapture log;
  EXPECT_FALSE(kv.SetInt("x", 1));  // not open
  EXPECT_FALSE(kv.Save());
  // Reads on a store that is not open give the caller's default, while writes and Save return
  // false.
  EXPECT_EQ(kv.GetInt("x", 5), 5);
  EXPECT_TRUE(log.ContainsError("not open"));

  ASSERT_TRUE(kv.Open(dir.File()));
  ASSERT_TRUE(kv.SetFloat("f", 2.5f));
  EXPECT_FALSE(kv.SetFloat("f", std::nanf("")));
  EXPECT_EQ(kv.GetFloat("f"), 2.5f);
  EXPECT_NE(kv.LastError().find("NaN"), std::string::npos);
}

TEST(KeyValueStore, TwoConnectionsSeeEachOthersCommits) {
  // The kv command may run while the game holds the store open.
  dbtest::StoreDir dir;
  // Both handles stay open on one file throughout. A handle that answered from values remembered
  // since its own Open would miss the other's commit and fail here.
  KeyValueStore game, tool;
  ASSERT_TRUE(game.Open(dir.File()));
  ASSERT_TRUE(tool.Open(dir.File()));
  ASSERT_TRUE(game.SetString("k", "from game"));
  EXPECT_EQ(tool.GetString("k"), "from game");
  ASSERT_TRUE(tool.SetString("k", "from tool"));
  EXPECT_EQ(game.GetString("k"), "from tool");
  EXPECT_TRUE(game.Save());
}

TEST(KeyValueStore, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  std::string header = "SQLite format 3";
  // The literal gives 15 characters without its terminator, so the NUL is added by hand: 15 + 1 +
  // 84 makes the 100 bytes of an SQLite header.
  header.push_back('\0');
  header += std::string(84, '\x7f');  // a database header with nonsense page sizes
  // Returns a writer that holds its own copy of the text, since the parameter is gone by the time
  // Make runs. The temporary stream closes at the end of its statement, so the bytes are on file
  // before Open reads them.
  auto bytes = [](std::string text) {
    return [text](const std::string& file) { std::ofstream(file, std::ios::binary) << text; };
  };
  struct Case {
    const char* Name;
    std::function<void(const std::string&)> Make;
  };
  const Case cases[] = {
      {"garbage", bytes("this is not a database at all, just some text long enough to be a header......")},
      {"bad header", bytes(header + std::string(4096, '\x55'))},
      // Passes for ours at a glance, but every write would break the NOT NULL.
      {"extra required column",
       [](const std::string& file) {
         // "<no row>" means the whole script ran, as none of its statements yields a row; a
         // failing one would answer "<error ...>".
         EXPECT_EQ(dbtest::RawQuery(file,
                                    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL, owner TEXT "
                                    "NOT NULL); INSERT INTO prefs VALUES ('coins', 5, 'someone');"
                                    "PRAGMA user_version = 1;"),
                   "<no row>");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    dbtest::StoreDir dir;
    c.Make(dir.File());
    eng::LogCapture log;
    KeyValueStore kv;
    ASSERT_TRUE(kv.Open(dir.File()));
    EXPECT_TRUE(log.ContainsError("is damaged"));
    EXPECT_EQ(dir.CountFiles(".broken-"), 1);
    EXPECT_TRUE(kv.List().empty());
    EXPECT_TRUE(kv.SetInt("after", 1));
    EXPECT_EQ(kv.GetInt("after"), 1);
  }
}

TEST(KeyValueStore, ASetAsideCopyNeverReplacesAnEarlierOne) {
  dbtest::StoreDir dir;
  // Earlier copies under every name the next ones could get by the clock.
  const long long now = static_cast<long long>(std::time(nullptr));
  std::map<std::string, std::string> earlier;
  // Covers five seconds, so with now = 1000 the names end in 999 to 1003 and a move made a little
  // later still meets a taken name.
  for (long long t = now - 1; t <= now + 3; ++t) {
    std::string name = dir.File() + ".broken-" + std::to_string(t);
    earlier[name] = "earlier copy " + std::to_string(t);
    std::ofstream(name, std::ios::binary) << earlier[name];
  }
  for (const char* damage : {"first damaged store, long enough to be read as a header....",
                             "second damaged store, long enough to be read as a header..."}) {
    SCOPED_TRACE(damage);
    // In the second pass this overwrites the fresh store that the first pass left at the same
    // path; that pass's kv is already destroyed.
    std::ofstream(dir.File(), std::ios::binary | std::ios::trunc) << damage;
    eng::LogCapture log;
    KeyValueStore kv;
    ASSERT_TRUE(kv.Open(dir.File()));
    EXPECT_TRUE(log.ContainsError("is damaged"));
  }
  for (const auto& [name, text] : earlier) EXPECT_EQ(ReadFile(name), text) << name;
  std::vector<std::string> moved;
  // The new copies' names are not known in advance, so they are found by content: "damaged store"
  // occurs in both damage texts and in none of the earlier copies.
  for (auto& e : std::filesystem::directory_iterator(dir.Dir())) {
    std::string text = ReadFile(e.path().string());
    if (text.find("damaged store") != std::string::npos) moved.push_back(text);
  }
  // Directory order is unspecified; sorting puts "first" before "second" for the checks below.
  std::sort(moved.begin(), moved.end());
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved[0].substr(0, 5), "first");
  EXPECT_EQ(moved[1].substr(0, 6), "second");
}

// Runs `child` in a forked process whose files may not grow past 64 KiB (so a
// big write meets a full disk) over the store in `dir`; the child's answer is
// its exit code, 0 for every check passed.
static void ExpectCleanExitUnderFileLimit(dbtest::StoreDir& dir,
                                   const std::function<int(KeyValueStore&, eng::LogCapture&)>& child) {
  pid_t pid = fork();
  // A failed ASSERT returns from this helper only, and the calling test carries on with its own
  // checks.
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default SIGXFSZ would end the child at the first write past the limit; ignored, it lets
    // that write fail with an error the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    KeyValueStore kv;
    if (!kv.Open(dir.File())) _exit(10);
    // Set after Open, so that opening the store is not limited, only what the child does next.
    rlimit lim{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &lim);
    eng::LogCapture log;
    // _exit skips destructors and exit handlers, so the child neither closes the store nor runs
    // the copied test program's shutdown. The parent then opens a store that was never closed
    // cleanly.
    _exit(child(kv, log));
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // False when a signal ended the child, in which case there is no exit code to read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(KeyValueStore, FullDiskWriteFailsAndKeepsThePreviousValue) {
  dbtest::StoreDir dir;
  {
    // Closed again before the fork below, because an SQLite connection must not be carried into a
    // child process.
    KeyValueStore kv;
    ASSERT_TRUE(kv.Open(dir.File()));
    ASSERT_TRUE(kv.SetString("profile", "old"));
    ASSERT_TRUE(kv.Save());
  }
  // The child gets a file size limit, so the next big write hits a full disk.
  ExpectCleanExitUnderFileLimit(dir, [](KeyValueStore& kv, eng::LogCapture& log) {
    // 1 << 20 is 1048576 bytes, sixteen times the 65536 allowed. The distinct return codes show in
    // the parent's failure message which check broke.
    if (kv.SetString("profile", std::string(1 << 20, 'x'))) return 11;
    if (!log.ContainsError("cannot write 'profile'")) return 12;
    if (kv.GetString("profile") != "old") return 13;
    if (!kv.SetInt("small", 1)) return 14;  // the store still works afterwards
    return 0;
  });

  EXPECT_EQ(dbtest::RawQuery(dir.File(), "PRAGMA integrity_check"), "ok");
  KeyValueStore kv;
  ASSERT_TRUE(kv.Open(dir.File()));
  EXPECT_EQ(kv.GetString("profile"), "old");
  EXPECT_EQ(kv.GetInt("small"), 1);
  // A write that failed for lack of space must not be taken for damage at the next Open.
  EXPECT_EQ(dir.CountFiles(".broken-"), 0);
}

TEST(KeyValueStore, SetStringsWritesAllOrNone) {
  dbtest::StoreDir dir;
  {
    KeyValueStore kv;
    ASSERT_TRUE(kv.Open(dir.File()));
    ASSERT_TRUE(kv.SetStrings({{"coins", "100"}, {"level", "1"}}));
    ASSERT_TRUE(kv.Save());
  }
  // A full disk on the second text: the first one must not be written alone.
  ExpectCleanExitUnderFileLimit(dir, [](KeyValueStore& kv, eng::LogCapture& log) {
    // "coins" would fit by itself; only "level" breaks the limit, so a store that committed text
    // by text would leave coins at "0".
    if (kv.SetStrings({{"coins", "0"}, {"level", std::string(1 << 20, 'x')}})) return 11;
    if (!log.ContainsError("cannot write '")) return 12;
    if (kv.LastError().find("'level'") == std::string::npos) return 13;
    if (kv.GetString("coins") != "100") return 14;
    // Also shows that the failed batch left no half-open transaction in the way of the next one.
    if (!kv.SetStrings({{"coins", "90"}, {"level", "2"}})) return 15;  // the store still works
    return 0;
  });
  KeyValueStore kv;
  ASSERT_TRUE(kv.Open(dir.File()));
  // The child committed "90" and left without closing, so this value was recovered from what its
  // commit had put on disk.
  EXPECT_EQ(kv.GetString("coins"), "90");
  EXPECT_EQ(kv.GetString("level"), "2");
}

TEST(Prefs, FacadeUsesTheFileInTheGivenFolder) {
  dbtest::StoreDir dir;
  ASSERT_TRUE(eng::Prefs::Open(dir.Dir().string()));
  EXPECT_TRUE(eng::Prefs::SetString("MusicVolume", "x"));
  EXPECT_TRUE(eng::Prefs::SetFloat("SFXVolume", 0.25f));
  EXPECT_TRUE(eng::Prefs::SetInt("PolicyFlag", 1));
  EXPECT_TRUE(eng::Prefs::Save());
  EXPECT_TRUE(std::filesystem::exists(dir.Dir() / "prefs.sqlite3"));
  // The facade is static and outlives the test body, so it is closed by hand, here to make the
  // next Open read the file again and at the end before the folder is removed.
  eng::Prefs::Close();

  ASSERT_TRUE(eng::Prefs::Open(dir.Dir().string()));
  // The default 1.0f differs from the stored value, so a lost write would show; 0.25 is exact in
  // binary and can be compared without a tolerance.
  EXPECT_EQ(eng::Prefs::GetFloat("SFXVolume", 1.0f), 0.25f);
  EXPECT_EQ(eng::Prefs::GetInt("PolicyFlag"), 1);
  EXPECT_TRUE(eng::Prefs::HasKey("MusicVolume"));
  EXPECT_TRUE(eng::Prefs::DeleteKey("MusicVolume"));
  EXPECT_FALSE(eng::Prefs::HasKey("MusicVolume"));
  EXPECT_TRUE(eng::Prefs::DeleteAll());
  EXPECT_FALSE(eng::Prefs::HasKey("PolicyFlag"));
  eng::Prefs::Close();
}
