/*
 * Runs the endless battle's wave logic without the battle scene, from spawning and clearing to
 * death, revive, pause and resuming a quit run. Tests start the logic's routines, kill ducks or
 * the player directly, and step frames until the wave runs again. A recording window takes the
 * HUD's place: it notes the tips and counters it is given and answers the buff offer by itself.
 * Clearing a wave leads through that offer to the next wave, whose start writes the snapshot a
 * resumed run is built from.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EndlessFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/behaviour/MasterAgent.h"
#include "game/behaviour/NpcAgent.h"
#include "game/config/LevelCfgCategory.h"
#include "game/config/NPCCfgEntry.h"
#include "game/config/WeaponCfgCategory.h"
#include "game/modes/endless/BattleOverParam.h"
#include "game/persistence/BattleCache.h"
#include "game/persistence/DataMgr.h"

namespace endlesstest {
namespace {

using game::ActorRoot;
using game::BattleCache;
using game::DataMgr;

// Wave 1: 3 ducks of row 1001 with fists and 2 of row 1002 with sticks, at
// 1.5 times their row; wave 2: one duck, its own factor 1.0.
constexpr const char* C_Waves = R"([
 {"Id": 1, "AttrFactor": 1.5, "RewardCoinCnt": 100,
  "NPC1Id": 1001, "NPC1Cnt": 3, "NPC1Weapon": 101001,
  "NPC2Id": 1002, "NPC2Cnt": 2, "NPC2Weapon": 201002},
 {"Id": 2, "AttrFactor": 1.0, "RewardCoinCnt": 120,
  "NPC1Id": 1001, "NPC1Cnt": 1, "NPC1Weapon": 101001}
])";

const game::NPCCfgEntry* NpcRow(int id) { return game::CfgMgr::Instance()->GetEntry<game::NPCCfgEntry>(id); }

// Rounds to the nearest whole number, with halves going to the even one: 1.5 times 5 is 7.5 and
// gives 8, while 1.5 times 3 is 4.5 and gives 4. A plain cast would cut both down.
int Scaled(float f, int v) { return static_cast<int>(std::nearbyint(f * static_cast<float>(v))); }

// Sets a weapon row's win-wave unlock.
void SetWinLevelUnlock(int weaponId, int wave) {
  // Edits the shared table in place: its rows are written out as JSON, changed and read back. The
  // change therefore reaches everything that uses this table, not just the caller.
  auto* table = const_cast<game::WeaponCfgCategory*>(game::CfgMgr::Instance()->GetCategory<game::WeaponCfgCategory>());
  eng::Json all = eng::Json::parse(table->ToString());
  for (auto& row : all["_entryList"])
    if (row["Id"] == weaponId) {
      row["UnlockType"] = 3;
      row["UnlockParam"] = wave;
    }
  // ReadText hands back a value only on an error, so an empty result means the rows were accepted.
  ASSERT_FALSE(table->ReadText(all.dump()).has_value());
  table->Init();
}

class BattleLogicTest : public EndlessTest {
 protected:
  // The base set-up comes first, and the two waves are then laid over the tables it leaves.
  void SetUp() override {
    EndlessTest::SetUp();
    AddRows<game::LevelCfgCategory>(C_Waves);
  }
};

TEST_F(BattleLogicTest, AWaveStartsWithItsTipThenSpawnsItsGroupsOneDuckPerFrame) {
  Run(Logic->LoadMasterSession());
  // Started as a routine rather than run to its end, so the test can look at the wave between
  // frames.
  eng::RoutineHandle h = Logic->StartRoutine(Logic->EnterStateSession(1));
  ASSERT_TRUE(dbtest::StepUntil([&] { return !Wnd->BeginTips.empty(); }, 10));
  EXPECT_EQ(Wnd->BeginTips[0], "第 <Color=White>1</Color> 波");
  EXPECT_EQ(Logic->CurLevelNPCTotalCnt(), 5);
  dbtest::StepFrames(57);  // 1.4 s: nobody yet
  EXPECT_TRUE(Logic->NPCList.empty());

  size_t seen = 0;
  ASSERT_TRUE(dbtest::StepUntil([&] {
    // Compares with the count from the previous poll, one frame earlier; a whole group spawned at
    // once would jump by more than one.
    EXPECT_LE(Logic->NPCList.size(), seen + 1) << "more than one duck in a frame";
    seen = Logic->NPCList.size();
    return !h.IsRunning();
  }, 100));
  ASSERT_TRUE(Logic->IsLevelRunning());

  std::vector<int> pids;
  for (auto& r : Logic->NPCList) pids.push_back(r->PId);
  // An id is the row id times 10 plus the duck's place in its group: the third duck of row 1001 is
  // 10012, and the count restarts at 10020 for the next group.
  EXPECT_EQ(pids, (std::vector<int>{10010, 10011, 10012, 10020, 10021}));
  ActorRoot* first = Logic->NPCList.front().Get();
  ActorRoot* last = Logic->NPCList.back().Get();
  EXPECT_EQ(first->MaxHp, Scaled(1.5f, NpcRow(1001)->MaxHp));
  EXPECT_EQ(first->CurHp, first->MaxHp);
  EXPECT_EQ(last->MaxHp, Scaled(1.5f, NpcRow(1002)->MaxHp));
  // The wave row names weapon 201002, and the duck holds 201, the part above the last three
  // digits.
  EXPECT_EQ(last->CurWeaponId, 201);
  for (auto& r : Logic->NPCList) {
    const eng::Vec3 p = r->Position();
    EXPECT_TRUE(std::abs(p.x) <= 9 && std::abs(p.z) <= 9) << p.x << "," << p.z;
  }
  EXPECT_EQ(Wnd->LastRemain, 5);
  EXPECT_EQ(Wnd->LastTotal, 5);
  EXPECT_EQ(Wnd->LastLevel, 1);
}

TEST_F(BattleLogicTest, ClearingAWaveCountsItsDucksUnlocksWeaponsAndKeepsTheStartFactor) {
  // The two unlocks lie one wave apart, so clearing wave 1 must grant 401 and still withhold 501.
  SetWinLevelUnlock(401, 1);
  SetWinLevelUnlock(501, 2);
  DataMgr* data = DataMgr::Instance();
  ASSERT_FALSE(data->CheckIsOwnWeapon(401));
  StartFresh();
  KillWave();
  EXPECT_EQ(Logic->TotalKillNPCCnt, 5);
  EXPECT_TRUE(data->CheckIsOwnWeapon(401));
  EXPECT_FALSE(data->CheckIsOwnWeapon(501));
  EXPECT_EQ(Wnd->OverTips, std::vector<std::string>{"通过！"});

  ASSERT_TRUE(WaitRunning());
  EXPECT_EQ(Logic->CurLevelId(), 2);
  ASSERT_EQ(Logic->NPCList.size(), 1u);
  // Waves reached by clearing keep the factor of the wave the fight began at.
  EXPECT_EQ(Logic->NPCList[0]->MaxHp, Scaled(1.5f, NpcRow(1001)->MaxHp));

  KillWave();  // wave 2 has no row after it: the last row repeats
  EXPECT_EQ(Logic->TotalKillNPCCnt, 6);
  EXPECT_TRUE(data->CheckIsOwnWeapon(401));  // earned weapons stay owned
  EXPECT_TRUE(data->CheckIsOwnWeapon(501));
}

TEST_F(BattleLogicTest, TheBuffChoiceIsAppliedAndCachedAndTheWaveStartRecordsThePlayer) {
  Wnd->Prefer = game::BuffType::GotCoin;
  Wnd->PickMult = 2;
  StartFresh();
  KillWave();
  ASSERT_TRUE(WaitRunning());
  ASSERT_EQ(Wnd->Offers, 1);
  ASSERT_EQ(Wnd->LastOffer.size(), 3u);
  const game::BuffCfgEntry& picked = Wnd->LastOffer[static_cast<size_t>(Wnd->LastPicked)];
  const game::CacheStorage* cache = BattleCache::Instance()->GetCacheStorage();
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(cache->BuffSelInfoList.size(), 1u);
  EXPECT_EQ(cache->BuffSelInfoList[0].SelBuffId, picked.Id);
  EXPECT_EQ(cache->BuffSelInfoList[0].SelMult, 2);
  // The offer is random and may hold no coin buff, so both outcomes are covered. A coin buff worth
  // 10, taken twice, adds 20; another kind adds none.
  EXPECT_EQ(Logic->ExtGotCoinCnt, picked.BType == game::BuffType::GotCoin ? 2 * picked.BIntValue : 0);
  // The snapshot is written as wave 2 starts, so it names the wave to be fought next, not the one
  // just cleared.
  EXPECT_EQ(cache->CurBattleLevelId, 2);
  EXPECT_EQ(cache->MasterCurHp, Master()->CurHp);
  EXPECT_EQ(cache->MasterCurWeaponId, Master()->CurWeaponId);
}

TEST_F(BattleLogicTest, AQuitRunResumesAtTheCachedWaveWithItsHealthAndBuffs) {
  // An older run's snapshot: a fresh run must not build on it.
  BattleCache::Instance()->RecordSelBuff(1, 2, game::BuffType::AddAtk, 500, 0);
  BattleCache::Instance()->RecordMaster(10, 101, 1, 9);
  StartFresh();
  EXPECT_EQ(BattleCache::Instance()->GetCacheStorage(), nullptr) << "quitting in wave 1 leaves no run";

  // Keeps the pick away from coin buffs, which is why the extra coins are expected to be 0 after
  // resuming.
  Wnd->AvoidCoins = true;
  KillWave();
  ASSERT_TRUE(WaitRunning());
  const game::CacheStorage* cache = BattleCache::Instance()->GetCacheStorage();
  ASSERT_NE(cache, nullptr);
  const int hpAtStart = cache->MasterCurHp;
  ActorRoot* m = Master();
  // Taken with the chosen buff already in effect. The resumed player must reach the same numbers,
  // which fails if the buff is lost or applied twice.
  const int atk = m->CurAtk, maxHp = m->MaxHp, move = m->MoveSpeed, speed = m->AttackSpeed;
  const int crit = m->CritV1, suck = m->SuckBloodV1;
  m->CurHp = std::max(1, hpAtStart - 7);  // hurt after the wave began: not what is resumed

  // Quit: the scene goes, the cache stays.
  eng::World::Destroy(Logic->GetGameObject());
  eng::World::Destroy(m->GetGameObject());
  eng::World::Destroy(Wnd->GetGameObject());
  // Lets the destruction take effect before a new logic object is made.
  dbtest::StepFrames(1);
  MakeLogic();
  Run(Logic->LoadMasterByCache());
  m = Master();
  EXPECT_EQ(m->CurHp, hpAtStart);
  EXPECT_EQ(m->CurAtk, atk);
  EXPECT_EQ(m->MaxHp, maxHp);
  EXPECT_EQ(m->MoveSpeed, move);
  EXPECT_EQ(m->AttackSpeed, speed);
  EXPECT_EQ(m->CritV1, crit);
  EXPECT_EQ(m->SuckBloodV1, suck);
  EXPECT_EQ(Logic->ExtGotCoinCnt, 0);
  Run(Logic->EnterStateSession(BattleCache::Instance()->GetCacheStorage()->CurBattleLevelId));
  EXPECT_EQ(Logic->CurLevelId(), 2);
  EXPECT_TRUE(Logic->IsLevelRunning());
}

TEST_F(BattleLogicTest, DyingScattersAndPausesTheDucksAndAReviveFightsOnInTheSameWave) {
  StartFresh();
  // One duck is gone before the player dies, so a revive that wrongly spawned the wave again would
  // show five ducks instead of four.
  Logic->NPCList[0]->ForceDie();
  ASSERT_TRUE(dbtest::StepUntil([&] { return Logic->NPCList.size() == 4; }, 200));
  KillMaster();
  EXPECT_FALSE(Logic->IsLevelRunning());
  EXPECT_EQ(Logic->Result().OverLevelIdx, 1);
  for (auto& r : Logic->NPCList) {
    auto* agent = dynamic_cast<game::NpcAgent*>(r->NpcAgent.Get());
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->IsPause);
  }

  Logic->ReviveFighter();
  ASSERT_TRUE(WaitRunning(100));
  ActorRoot* m = Master();
  EXPECT_TRUE(m->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(m->IsDying);
  EXPECT_EQ(m->CurHp, Scaled(0.6f, m->MaxHp));  // the table's revive share
  EXPECT_EQ(Logic->CurLevelId(), 1);
  EXPECT_EQ(Logic->NPCList.size(), 4u);
  EXPECT_EQ(Wnd->LastRemain, 4);
  for (auto& r : Logic->NPCList) EXPECT_FALSE(dynamic_cast<game::NpcAgent*>(r->NpcAgent.Get())->IsPause);
}

TEST_F(BattleLogicTest, AReviveAfterTheLastDuckDiedWhileThePlayerLayDeadRestartsTheWave) {
  StartFresh();
  KillMaster();
  // Their dying ends while the player lies dead (as a duck hit just before
  // the player fell does).
  const std::vector<eng::Ref<ActorRoot>> ducks = Logic->NPCList;
  // Runs over a copy, because the ducks leave NPCList as their deaths are handled.
  for (auto& r : ducks) r->DieHandler(r.Get());
  dbtest::StepFrames(2);
  ASSERT_TRUE(Logic->NPCList.empty());
  EXPECT_EQ(Logic->TotalKillNPCCnt, 0) << "no clear while the player lies dead";
  EXPECT_EQ(Logic->CurLevelId(), 1);

  // Emptied so that a single new tip proves the wave went through its beginning again.
  Wnd->BeginTips.clear();
  Logic->ReviveFighter();
  ASSERT_TRUE(WaitRunning(200));
  EXPECT_EQ(Logic->CurLevelId(), 1);
  EXPECT_EQ(Logic->NPCList.size(), 5u);
  EXPECT_EQ(Logic->CurLevelNPCCnt(), 5);
  EXPECT_EQ(Wnd->BeginTips.size(), 1u);
}

TEST_F(BattleLogicTest, PauseFreezesEveryFighterAndGoOnResumes) {
  StartFresh();
  auto* agent = dynamic_cast<game::MasterAgent*>(Master()->MasterAgent.Get());
  Logic->DoLogicPause();
  EXPECT_FALSE(Logic->IsLevelRunning());
  EXPECT_EQ(agent->CurStateType(), game::MasterStateType::Pause);
  for (auto& r : Logic->NPCList) EXPECT_TRUE(dynamic_cast<game::NpcAgent*>(r->NpcAgent.Get())->IsPause);
  Logic->DoLogicGoOn();
  EXPECT_TRUE(Logic->IsLevelRunning());
  EXPECT_EQ(agent->CurStateType(), game::MasterStateType::Idle);
  for (auto& r : Logic->NPCList) EXPECT_FALSE(dynamic_cast<game::NpcAgent*>(r->NpcAgent.Get())->IsPause);
}

TEST_F(BattleLogicTest, ANextWaveWithoutDucksEndsTheRun) {
  // Replaces wave 2 with a row that asks for 4 ducks of id 0, which counts as no ducks at all.
  AddRows<game::LevelCfgCategory>(R"([{"Id": 2, "AttrFactor": 1.0, "NPC1Id": 0, "NPC1Cnt": 4, "NPC1Weapon": 101001}])");
  eng::LogCapture log;
  StartFresh();
  KillWave();
  EXPECT_TRUE(log.ContainsError("下一波配置错误0 NPC!"));
  // Five more seconds go by to show that no wave starts late and no buff is offered.
  dbtest::StepFrames(200);
  EXPECT_FALSE(Logic->IsLevelRunning());
  EXPECT_EQ(Wnd->Offers, 0);
}

TEST_F(BattleLogicTest, PastTheTableTheLastRowStandsInForEveryLaterWave) {
  // The real table: 60 waves.
  game::CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
  const game::LevelCfgEntry* last = Logic->LevelRow(60);
  ASSERT_NE(last, nullptr);
  // The last wave's number is not known up front: it stays 0 until a row beyond the table is asked
  // for, and the request for 61 sets it to 60.
  EXPECT_EQ(Logic->CfgMaxLevelId(), 0);
  EXPECT_EQ(Logic->LevelRow(61), last);
  EXPECT_EQ(Logic->CfgMaxLevelId(), 60);
  EXPECT_EQ(Logic->LevelRow(75), last);
  // A wave inside the table still gets its own row after the fallback has been used.
  EXPECT_EQ(Logic->LevelRow(12)->Id, 12);
  EXPECT_EQ(Logic->CfgMaxLevelId(), 60);
}

}  // namespace
}  // namespace endlesstest
