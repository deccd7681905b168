// A child process plays the saving parts of the game in a loop (coins
// changed, the chapter run recorded, now and then an app pause) and reports
// each coin total once ChangeOwnCoin returned. The parent kills it with
// SIGKILL at random moments; after each kill the stored texts must parse and
// the coins must be the last reported total or the one after it (saved but
// not yet reported).
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <thread>

#include "game/persistence/PersistenceFixture.h"

using dbtest::PersistenceTest;

namespace {

int RoundsFromEnv(int fallback) {
  const char* v = std::getenv("DB_KILL_ROUNDS");
  return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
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

TEST_F(PersistenceTest, SavesSurviveSigkillAtRandomMoments) {
  const int rounds = RoundsFromEnv(200);
  std::mt19937 rng(777);
  {
    eng::LogCapture log;
    Data().Load();
  }
  Data().ChangeOwnCoin(0);  // 200 stored
  int64_t lastReported = 200;
  int kills = 0;

  for (int round = 0; round < rounds; ++round) {
    eng::Prefs::Close();  // no connection crosses the fork
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      eng::LogCapture quiet;
      if (!eng::Prefs::Open(_dataDir)) _exit(3);
      Data().Load();
      Pve().Load();
      for (int i = 1;; ++i) {
        Data().SetBattledCnt(i);
        Data().ChangeOwnCoin(1);
        int64_t coins = Data().OwnCoinCnt();
        Pve().RecordSelBuff(i, 1, game::BuffType::AddAtk, i, 0);
        Pve().RecordMaster(100 - i % 100, 201, 3, i % 10 + 1, 101);
        if (i % 16 == 0) SendPause(true);
        if (i % 64 == 0) Pve().CleanCache();
        if (write(fds[1], &coins, sizeof coins) != sizeof coins) _exit(4);
      }
    }
    close(fds[1]);
    PauseBeforeKill(fds[0], round, rng, lastReported);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "child ended by itself with status " << WEXITSTATUS(status) << " in round " << round;
    ++kills;
    int64_t v = 0;
    while (read(fds[0], &v, sizeof v) == sizeof v) lastReported = v;
    close(fds[0]);

    eng::LogCapture log;
    ASSERT_TRUE(eng::Prefs::Open(_dataDir)) << "round " << round;
    game::DataStorage stored;
    ASSERT_FALSE(eng::JsonRead(Stored("DataStorage"), stored).has_value()) << "round " << round;
    ASSERT_TRUE(stored.OwnCoinCnt == lastReported || stored.OwnCoinCnt == lastReported + 1)
        << "round " << round << ": stored " << stored.OwnCoinCnt << ", reported " << lastReported;
    const std::string cache = Stored("PveCacheStorage");
    if (cache != "<missing>" && !cache.empty()) {
      game::PveCacheStorage run;
      ASSERT_FALSE(eng::JsonRead(cache, run).has_value()) << "round " << round;
    }
    ASSERT_TRUE(log.Lines().empty()) << "round " << round << ": " << log.Lines().front().Text;
    lastReported = stored.OwnCoinCnt;
  }
  EXPECT_EQ(kills, rounds);
  EXPECT_GT(lastReported, 200 + rounds / 2) << "the children hardly saved anything";
  RecordProperty("sigkills", kills);
  std::printf("[ kills    ] %d SIGKILLs survived, %lld coins saved\n", kills,
              static_cast<long long>(lastReported - 200));
}
