// A child process writes and flushes in a loop and reports each value once
// its Set returned; the parent kills it with SIGKILL at random moments, then
// opens the store and checks that the file is sound and holds the reported
// value (or the one after it, written but not yet reported).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StoreFixture.h"
#include "support/KillHarness.h"

namespace {

std::string DocFor(int64_t i) {
  // About 2 KB, the size of a saved profile, with the number at both ends so
  // a torn value would show.
  std::string body(2000, static_cast<char>('a' + i % 26));
  return std::to_string(i) + "|" + body + "|" + std::to_string(i);
}

[[noreturn]] void ChildLoop(const std::string& file, int reportFd) {
  eng::KeyValueStore kv;
  if (!kv.Open(file)) _exit(3);
  int64_t i = kv.GetInt("n", 0);
  for (;;) {
    ++i;
    if (!kv.SetInt("n", static_cast<int>(i))) _exit(4);
    if (!kv.SetString("doc", DocFor(i))) _exit(5);
    if (i % 4 == 0 && !kv.Save()) _exit(6);
    dbtest::KillHarness::Report(reportFd, i);
  }
}

}  // namespace

TEST(KeyValueStoreKill, SurvivesSigkillAtRandomMoments) {
  dbtest::StoreDir dir;
  dbtest::KillHarness harness(300, 20240607);
  const int rounds = harness.Rounds();
  int64_t lastReported = 0;
  int64_t lastDoc = 0;

  for (int round = 0; round < rounds; ++round) {
    // Some rounds kill during the open and its recovery, most mid-loop.
    ASSERT_TRUE(harness.KillOneRound(round, [&](int fd) { ChildLoop(dir.File(), fd); }, lastReported));

    // A kill before the child created the file leaves none to check.
    if (std::filesystem::exists(dir.File())) {
      ASSERT_EQ(dbtest::RawQuery(dir.File(), "PRAGMA integrity_check"), "ok") << "round " << round;
    }
    eng::LogCapture log;
    eng::KeyValueStore kv;
    ASSERT_TRUE(kv.Open(dir.File())) << "round " << round;
    ASSERT_EQ(dir.CountFiles(".broken-"), 0) << "round " << round;
    int64_t n = kv.GetInt("n", 0);
    ASSERT_TRUE(n == lastReported || n == lastReported + 1)
        << "round " << round << ": stored " << n << ", reported " << lastReported;
    // The doc is written after n, so a kill between the two leaves the doc
    // one behind; a round killed before its first doc leaves the older one.
    std::string doc = kv.GetString("doc", "");
    int64_t docNum = doc.empty() ? 0 : std::atoll(doc.c_str());
    ASSERT_TRUE(docNum == n || docNum == n - 1 || docNum == lastDoc)
        << "round " << round << ": doc " << docNum << " for n " << n << " (was " << lastDoc << ")";
    if (docNum > 0) {
      ASSERT_EQ(doc, DocFor(docNum)) << "round " << round << ": torn doc";
    }
    lastDoc = docNum;
    EXPECT_TRUE(log.Lines().empty()) << "round " << round << ": " << log.Lines().front().Text;
    lastReported = n;  // the next child continues from what is stored
  }
  EXPECT_EQ(harness.Kills(), rounds);
  EXPECT_GT(lastReported, rounds / 2) << "the children hardly wrote anything";
  RecordProperty("sigkills", harness.Kills());
  std::printf("[ kills    ] %d SIGKILLs survived, %lld values written\n", harness.Kills(),
              static_cast<long long>(lastReported));
}
