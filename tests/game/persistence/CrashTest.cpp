// A child process plays the saving parts of the game in a loop (coins
// changed, the chapter run recorded, now and then an app pause) and reports
// each coin total once ChangeOwnCoin returned. The parent kills it with
// SIGKILL at random moments; after each kill the stored texts must parse and
// the coins must be the last reported total or the one after it (saved but
// not yet reported).
#include <unistd.h>

#include <cstdio>

#include "game/persistence/PersistenceFixture.h"
#include "support/KillHarness.h"

using dbtest::PersistenceTest;

TEST_F(PersistenceTest, SavesSurviveSigkillAtRandomMoments) {
  dbtest::KillHarness harness(200, 777);
  const int rounds = harness.Rounds();
  {
    eng::LogCapture log;
    Data().Load();
  }
  Data().ChangeOwnCoin(0);  // 200 stored
  int64_t lastReported = 200;

  for (int round = 0; round < rounds; ++round) {
    eng::Prefs::Close();  // no connection crosses the fork
    ASSERT_TRUE(harness.KillOneRound(
        round,
        [&](int fd) {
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
            dbtest::KillHarness::Report(fd, coins);
          }
        },
        lastReported));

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
  EXPECT_EQ(harness.Kills(), rounds);
  EXPECT_GT(lastReported, 200 + rounds / 2) << "the children hardly saved anything";
  RecordProperty("sigkills", harness.Kills());
  std::printf("[ kills    ] %d SIGKILLs survived, %lld coins saved\n", harness.Kills(),
              static_cast<long long>(lastReported - 200));
}
