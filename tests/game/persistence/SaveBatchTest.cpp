// Saves made inside a SaveBatch reach the store together when the outermost
// batch ends, and not before.
#include "game/persistence/PersistenceFixture.h"
#include "game/persistence/SaveBatch.h"
#include "game/persistence/SaveText.h"

using dbtest::PersistenceTest;

TEST_F(PersistenceTest, ABatchWritesEveryRecordItsSavesTouchedAtItsEnd) {
  {
    eng::LogCapture log;
    Data().Load();
    Pve().Load();
  }
  Data().ChangeOwnCoin(0);  // 200 stored
  Pve().RecordMaster(80, 101, 1, 3, 101);
  {
    game::SaveBatch outer;
    Data().ChangeOwnCoin(50);
    {
      game::SaveBatch inner;
      Pve().OnPveFinished(101);
      Pve().CleanCache();
    }
    Data().SetBattledCnt(2);
    Data().ChangeOwnCoin(25);  // the later text of a key replaces the earlier
    // Nothing is written yet, inner batch or not; reads see the batch.
    EXPECT_NE(Stored("DataStorage").find(R"("OwnCoinCnt":200)"), std::string::npos);
    EXPECT_NE(Stored("PveCacheStorage").find(R"("CurBattleLevelId":3)"), std::string::npos);
    EXPECT_FALSE(eng::Prefs::HasKey("PveDataStorage"));
    EXPECT_EQ(game::LoadText("PveCacheStorage"), "");
  }
  EXPECT_NE(Stored("DataStorage").find(R"("BattledCnt":2,"OwnCoinCnt":275)"), std::string::npos);
  EXPECT_EQ(Stored("PveCacheStorage"), "");
  EXPECT_NE(Stored("PveDataStorage").find(R"({"PveId":101,"IsFinished":true)"), std::string::npos);
  EXPECT_FALSE(game::SaveBatch::Active());
}
