// A child process writes and flushes in a loop and reports each value once
// its Set returned; the parent kills it with SIGKILL at random moments, then
// opens the store and checks that the file is sound and holds the reported
// value (or the one after it, written but not yet reported).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StoreFixture.h"

namespace {

int RoundsFromEnv(int fallback) {
  const char* v = std::getenv("DB_KILL_ROUNDS");
  return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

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
    if (write(reportFd, &i, sizeof i) != sizeof i) _exit(7);
  }
}

std::string Integrity(const std::string& file) {
  sqlite3* db = nullptr;
  std::string out = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    else
      out = sqlite3_errmsg(db);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

// One round in four kills at a random moment from the fork on (start-up and
// recovery); the others first wait for the child's first report, so the kill
// lands in the write loop however slow the machine is.
void PauseBeforeKill(int fd, int round, std::mt19937& rng, int64_t& lastReported) {
  if (round % 4 != 0) {
    pollfd p{fd, POLLIN, 0};
    int64_t v = 0;
    if (poll(&p, 1, 10000) > 0 && read(fd, &v, sizeof v) == sizeof v) lastReported = v;
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 5000)(rng)));
  } else {
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
  }
}

}  // namespace

TEST(KeyValueStoreKill, SurvivesSigkillAtRandomMoments) {
  dbtest::StoreDir dir;
  const int rounds = RoundsFromEnv(300);
  std::mt19937 rng(20240607);
  int64_t lastReported = 0;
  int64_t lastDoc = 0;
  int kills = 0;

  for (int round = 0; round < rounds; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      ChildLoop(dir.File(), fds[1]);
    }
    close(fds[1]);
    // Some rounds kill during the open and its recovery, most mid-loop.
    PauseBeforeKill(fds[0], round, rng, lastReported);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
      ++kills;
    } else {
      ADD_FAILURE() << "child ended by itself with status " << WEXITSTATUS(status) << " in round " << round;
      close(fds[0]);
      break;
    }
    int64_t v = 0;
    while (read(fds[0], &v, sizeof v) == sizeof v) lastReported = v;
    close(fds[0]);

    // A kill before the child created the file leaves none to check.
    if (std::filesystem::exists(dir.File())) {
      ASSERT_EQ(Integrity(dir.File()), "ok") << "round " << round;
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
  EXPECT_EQ(kills, rounds);
  EXPECT_GT(lastReported, rounds / 2) << "the children hardly wrote anything";
  RecordProperty("sigkills", kills);
  std::printf("[ kills    ] %d SIGKILLs survived, %lld values written\n", kills, static_cast<long long>(lastReported));
}
