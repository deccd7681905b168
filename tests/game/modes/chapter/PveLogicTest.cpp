/*
 * Plays small chapter runs and checks their rules. The first two tests call the duck count and the
 * attribute scaling directly. The run tests begin with StartFresh or StartContinued, push the
 * fight along with KillLevel, KillBoss or KillMaster, and use WaitRunning to reach the next moment
 * the fight is on. Results are read from three places: Logic for the live fight, Wnd for what the
 * window was told, and PveData for the cached run. Cached records, a trial weapon or extra config
 * rows are put in place before the run starts, because starting is what uses them.
 */
#include <cmath>

#include "ChapterFixture.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/ActorHud.h"
#include "engine/storage/Prefs.h"
#include "game/config/GlobalCfgCategory.h"
#include "game/config/NPCCfgEntry.h"
#include "game/config/PveLevelCfgEntry.h"
#include "game/config/ActorCfgEntry.h"
#include "game/modes/chapter/PveOverParam.h"
#include "game/modes/common/FightActors.h"
#include "game/persistence/ToPveParam.h"
#include "game/platform/GASys.h"

namespace chaptest {
namespace {

using game::PveLogic;

// Builds a level row from {id, count, weapon} triples, filling group 1 first. Groups left out keep
// the entry's defaults. The table below has room for four groups, so a fifth triple would write
// past its end.
game::PveLevelCfgEntry Row(std::initializer_list<std::array<int, 3>> groups) {
  game::PveLevelCfgEntry r;
  // Pointers into r let the loop address the twelve separately named fields by group and position:
  // fields[1][2] is NPC2Weapon. They are used up before r is returned and must not outlive it.
  int* fields[4][3] = {{&r.NPC1Id, &r.NPC1Cnt, &r.NPC1Weapon},
                       {&r.NPC2Id, &r.NPC2Cnt, &r.NPC2Weapon},
                       {&r.NPC3Id, &r.NPC3Cnt, &r.NPC3Weapon},
                       {&r.NPC4Id, &r.NPC4Cnt, &r.NPC4Weapon}};
  int g = 0;
  for (const auto& grp : groups) {
    for (int k = 0; k < 3; ++k) *fields[g][k] = grp[static_cast<size_t>(k)];
    ++g;
  }
  return r;
}

// In the first case the middle group has id 0, so its 9 is skipped and 4 + 2 gives 6. Weapons play
// no part in this count, which is why a level can declare more ducks than it spawns.
TEST(PveLogicRules, DuckCountOfARowCountsGroupsWithADuckId) {
  struct Case {
    game::PveLevelCfgEntry row;
    int expected;
  } cases[] = {
      {Row({{3001, 4, 101001}, {0, 9, 101001}, {3002, 2, 101001}}), 6},
      {Row({{3001, 4, 0}}), 4},  // a group without a weapon still counts
      {Row({{0, 5, 101001}, {0, 5, 101001}}), 0},
      {Row({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}), 10},
  };
  for (const auto& c : cases) EXPECT_EQ(game::FightActors::CountDucks(c.row), c.expected);
}

// 45 x 1.5 = 67.5 goes up to 68, but 43 x 1.5 = 64.5 goes down to 64, since the even neighbour
// wins. The cases 64, 4 and 2 are the ones that tell this from rounding halves up, which would
// give 65, 5 and 3.
TEST(PveLogicRules, AttributeFactorRoundsHalvesToEven) {
  struct Case {
    float f;
    int value, expected;
  } cases[] = {{1.5f, 45, 68}, {1.5f, 5, 8}, {1.5f, 43, 64}, {1.5f, 3, 4}, {2.5f, 1, 2},
               {1.0f, 22000, 22000}, {1.02f, 50, 51}, {0.5f, 7, 4}};
  for (const auto& c : cases) EXPECT_EQ(game::FightActors::ScaleAttr(c.f, c.value), c.expected) << c.f << " x " << c.value;
}

// A level's row id is the chapter id times 1000 plus the level, so chapter 901 has 901001 and
// 901002, and counting ends at the absent 901003. A chapter without a first row has 0 levels.
TEST_F(ChapterTest, LevelsAreCountedUpToTheFirstMissingRow) {
  EXPECT_EQ(PveLogic::CountLevels(101), 9);  // the shipped first chapter
  EXPECT_EQ(PveLogic::CountLevels(901), 2);  // 901004 lies behind the gap
  EXPECT_EQ(PveLogic::CountLevels(999), 0);
}

// The boss's health is the bar across the top of the HUD: no small bar hangs
// under it from the scene's first frame, through the intro and the first
// wave's tip, before the boss is set up for the fight.
TEST_F(ChapterTest, TheBossHasNoBarOverItsHeadFromTheFirstFrame) {
  eng::Resources::Instantiate("Hud/Hud");
  game::ActorHud* head = Logic->Boss()->GetGameObject()->AddComponent<game::ActorHud>();
  dbtest::StepFrames(3);
  EXPECT_FALSE(head->_hpBarRTf && head->_hpBarRTf->GetGameObject()->ActiveInHierarchy());
  Logic->Boss()->RefreshHpProgress();  // a blow before the fight
  EXPECT_FALSE(head->_hpBarRTf);
  StartFresh(901);
  EXPECT_FALSE(head->_hpBarRTf);
}

// The row declares five ducks but three appear, so the list size and the counts shown in the
// window are checked apart. Expected attributes are computed from config row 1001 with the factor
// 1.5, so a change of balance in that row does not break the test.
TEST_F(ChapterTest, FirstLevelSpawnsItsGroupsScaledWithDuckIds) {
  StartFresh(901);
  ASSERT_TRUE(Logic->IsLevelRunning());
  const auto* row = game::CfgMgr::Instance()->GetEntry<game::NPCCfgEntry>(1001);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(Logic->NPCList.size(), 3u);  // the weaponless group spawns nothing
  for (int i = 0; i < 3; ++i) {
    game::ActorRoot* d = Logic->NPCList[static_cast<size_t>(i)].Get();
    ASSERT_NE(d, nullptr);
    // The ids run 10010, 10011, 10012 in list order: the config id 1001 times ten, plus the index.
    EXPECT_EQ(d->PId, 10010 + i);
    EXPECT_EQ(d->MaxHp, game::FightActors::ScaleAttr(1.5f, row->MaxHp));
    EXPECT_EQ(d->CurHp, d->MaxHp);
    EXPECT_EQ(d->MoveSpeed, game::FightActors::ScaleAttr(1.5f, row->MoveSpeed));
    EXPECT_EQ(d->AttackSpeed, game::FightActors::ScaleAttr(1.5f, row->AttackSpeed));
    EXPECT_EQ(d->CurWeaponId, 101);
    EXPECT_NEAR(d->Position().x, -5.f, 1.f);  // a point of group "100" (ducks jostle)
  }
  // The total comes from the declared counts, the weaponless group included: 5, though 3 ducks
  // stand in the arena.
  EXPECT_EQ(Logic->CurLevelNPCTotalCnt(), 5);
  EXPECT_EQ(Wnd->LastRemain, 5);
  EXPECT_EQ(Wnd->LastRemainTotal, 5);
  EXPECT_EQ(Wnd->LastLevel, 1);
  EXPECT_EQ(Wnd->LastLevelTotal, 2);
  ASSERT_EQ(Wnd->BeginTips.size(), 1u);
  // The second number is the waves still to come after this one: 2 levels - 1 = 1.
  EXPECT_EQ(Wnd->BeginTips[0], "第 <Color=White>1</Color> 波|剩 <Color=White>1</Color> 波");

  game::ActorRoot* m = Logic->Master();
  const auto* actorRow = game::CfgMgr::Instance()->GetEntry<game::ActorCfgEntry>(101001);
  ASSERT_NE(actorRow, nullptr);
  EXPECT_EQ(m->PId, 101001);
  EXPECT_EQ(m->CurHp, actorRow->MaxHp);
  EXPECT_EQ(m->CurWeaponId, 101);
  EXPECT_NEAR(m->GetTransform()->EulerAngles().y, 135.f, 0.5f);
  ASSERT_NE(Logic->Boss(), nullptr);
  EXPECT_EQ(Logic->Boss()->CurHp, 500);
  EXPECT_EQ(Logic->Boss()->CurAtk, 10);
  EXPECT_FLOAT_EQ(BossAgentOf()->AttackCd, 1.25f);
}

// The trial weapon wins over the one in use for the whole run, and the analytics texts follow the
// live Logic. Once that object is gone they fall back to "0_0" and the weapon in use at home.
TEST_F(ChapterTest, AWeaponOnTrialIsHeldInsteadOfTheUsingOneAndAnalyticsNameIt) {
  Logic->SetTryWeaponId(601);  // as the scene hands it over
  StartFresh(901);
  EXPECT_EQ(Logic->Master()->CurWeaponId, 601);
  // The run's events read the running level and the weapon in hand.
  EXPECT_EQ(game::GASys::LevelText(), "901_1");
  EXPECT_EQ(game::GASys::WeaponInUse(), 601);
  KillLevel();
  // No wait is needed here: the level number moves on as soon as the level is cleared, before the
  // next one runs.
  EXPECT_EQ(game::GASys::LevelText(), "901_2");
  // Destroy takes effect at the end of a frame, hence the single step before the fallback values
  // are read. The pointer is cleared so that nothing uses the dead object.
  eng::World::Destroy(Logic);
  Logic = nullptr;
  dbtest::StepFrames(1);
  EXPECT_EQ(game::GASys::LevelText(), "0_0");
  EXPECT_EQ(game::GASys::WeaponInUse(), game::DataMgr::Instance()->UsingWeaponId());
}

// Three kills take the remaining count from 5 to 2, and the level is cleared all the same, so
// clearing cannot hang on that count reaching 0. The kill total then takes the declared 5, not the
// 3 that were killed.
TEST_F(ChapterTest, DyingDucksCountDownAndAClearedLevelStartsTheNextAndCachesTheRun) {
  StartFresh(901);
  KillLevel();
  // Two of the five declared ducks never came, so the count stops at 2.
  EXPECT_EQ(Wnd->LastRemain, 2);
  EXPECT_EQ(Logic->CurLevelId(), 2);
  EXPECT_FALSE(Logic->IsLevelRunning());
  ASSERT_TRUE(WaitRunning());
  EXPECT_EQ(Wnd->Offers, 0);  // no factor row for the level: no offer, no wait
  EXPECT_EQ(Wnd->OverTips, std::vector<std::string>{"通过！"});
  EXPECT_EQ(Logic->TotalKillNPCCnt, 5);
  EXPECT_EQ(game::PveData::Instance()->GetPveHisMaxLvId(901), 1);
  // The factor of the level the scene was entered at stays.
  ASSERT_EQ(Logic->NPCList.size(), 2u);
  const auto* row = game::CfgMgr::Instance()->GetEntry<game::NPCCfgEntry>(1001);
  EXPECT_EQ(Logic->NPCList[0]->MaxHp, game::FightActors::ScaleAttr(1.5f, row->MaxHp));
  EXPECT_NEAR(Logic->NPCList[0]->Position().x, 5.f, 1.f);  // group "200"
  // The cache written after level 1 names level 2, the one to play next, together with the health
  // and weapon the player goes on with.
  const game::PveCacheStorage* cache = game::PveData::Instance()->GetCacheStorage();
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->CurBattleLevelId, 2);
  EXPECT_EQ(cache->PveId, 901);
  EXPECT_EQ(cache->MasterCurHp, Logic->Master()->CurHp);
  EXPECT_EQ(cache->MasterCurWeaponId, 101);
  EXPECT_EQ(cache->BossCurHp, 500);
}

// Follows the boss's health through a killed process: set to 321, healed a little by the next
// level's start, stored, then read back by a new launch. The range from 321 up to, but not
// including, 500 proves that the wound was neither lost nor fully healed.
TEST_F(ChapterTest, ARunKilledInLevelTwoContinuesWithTheBossAtItsHealth) {
  StartFresh(901);
  ASSERT_NE(Logic->Boss(), nullptr);
  Logic->Boss()->CurHp = 321;
  KillLevel();
  ASSERT_TRUE(WaitRunning());
  const int bossHp = Logic->Boss()->CurHp;  // a level's start heals it a little
  ASSERT_GE(bossHp, 321);
  ASSERT_LT(bossHp, 500);
  // What a kill now leaves in the store is the next launch's run.
  const std::string stored = eng::Prefs::GetString(game::PveData::C_CacheKey);
  // The raw text is searched, so the order of the fields matters. The closing comma ends the
  // number, so that a health of 330 cannot match a stored 3300.
  EXPECT_NE(stored.find(R"("CurBattleLevelId":2,"PveId":901,"BossCurHp":)" + std::to_string(bossHp) + ","),
            std::string::npos)
      << stored;
  // The stored text is copied out before the fixture is rebuilt and written back afterwards. Load
  // has to follow the write, because it is what turns the text into the cached run that
  // StartContinued takes up.
  TearDown();
  SetUp();
  ASSERT_TRUE(eng::Prefs::SetString(game::PveData::C_CacheKey, stored));
  game::PveData::Instance()->Load();
  StartContinued(901, 2);
  ASSERT_NE(Logic->Boss(), nullptr);
  EXPECT_EQ(Logic->Boss()->CurHp, bossHp);
}

// The cache keeps the buff's base value and the multiplier apart: a coin buff of 30 taken twofold
// is stored as 30 and 2, while the run's tally gains 60.
TEST_F(ChapterTest, BuffOfferBetweenLevelsAppliesTheChoiceAndCachesIt) {
  Wnd->PickMult = 2;
  StartFresh(101);
  KillLevel();
  ASSERT_TRUE(WaitRunning());
  ASSERT_EQ(Wnd->Offers, 1);
  ASSERT_EQ(Wnd->LastOffer.size(), 3u);
  const game::BuffCfgEntry& chosen = Wnd->LastOffer[static_cast<size_t>(Wnd->LastPicked)];
  const game::PveCacheStorage* cache = game::PveData::Instance()->GetCacheStorage();
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(cache->BuffSelInfoList.size(), 1u);
  EXPECT_EQ(cache->BuffSelInfoList[0].SelBuffId, chosen.Id);
  EXPECT_EQ(cache->BuffSelInfoList[0].SelMult, 2);
  EXPECT_EQ(cache->BuffSelInfoList[0].SelBType, chosen.BType);
  EXPECT_EQ(cache->BuffSelInfoList[0].SelBuffBInt, chosen.BIntValue);
  EXPECT_EQ(Logic->ExtGotCoinCnt, chosen.BType == game::BuffType::GotCoin ? chosen.BIntValue * 2 : 0);
}

TEST_F(ChapterTest, ACoinBuffGoesToTheRunsTally) {
  Wnd->AvoidCoins = false;
  Wnd->PickIdx = -1;  // choose by hand below
  StartFresh(101);
  KillLevel();
  ASSERT_TRUE(dbtest::StepUntil([&] { return static_cast<bool>(Wnd->Pending); }, 400));
  // Copied before the choice is made, so that the expectation below does not depend on what the
  // window holds later.
  game::BuffCfgEntry coin = Wnd->LastOffer[0];
  EXPECT_FALSE(Logic->IsLevelRunning());  // the offer holds the next level back
  dbtest::StepFrames(20);
  EXPECT_FALSE(Logic->IsLevelRunning());
  // Pick whichever is first; only a coin row adds to the tally.
  Wnd->Pending(0, 1);
  Wnd->Pending(1, 1);  // a second call of the same offer is ignored
  ASSERT_TRUE(WaitRunning());
  EXPECT_EQ(Logic->ExtGotCoinCnt, coin.BType == game::BuffType::GotCoin ? coin.BIntValue : 0);
  EXPECT_EQ(game::PveData::Instance()->GetCacheStorage()->BuffSelInfoList.size(), 1u);
}

// Clearing the last level is not enough while the boss lives: the window shows the kill-the-boss
// tip and the fight stays on. The total of 7 kills is the declared 5 of level 1 plus 2 of level 2;
// the boss is not among them.
TEST_F(ChapterTest, LastLevelClearedWithTheBossAliveLeavesTheBossToBeat) {
  StartFresh(901);
  KillLevel();
  ASSERT_TRUE(WaitRunning());
  KillLevel();
  EXPECT_EQ(Wnd->KillBossTips, 1);
  EXPECT_TRUE(Logic->IsLevelRunning());
  EXPECT_FALSE(Logic->Result().IsFinished);
  KillBoss();
  const game::PveOverParam& over = Logic->Result();
  EXPECT_TRUE(over.IsFinished);
  EXPECT_EQ(over.PveId, 901);
  EXPECT_EQ(over.OverLevelIdx, 2);
  EXPECT_EQ(over.TotalLevelCnt, 2);
  EXPECT_EQ(over.OverTotalKill, 7);
  EXPECT_EQ(over.RewardCoinCnt, 22 + 300);  // last level's reward + first win
  EXPECT_FALSE(Logic->IsLevelRunning());
  EXPECT_TRUE(game::PveData::Instance()->CheckPveIsFinished(901));
  EXPECT_EQ(game::PveData::Instance()->GetCacheStorage(), nullptr);
}

TEST_F(ChapterTest, BossBeatenEarlyFinishesWhenTheLastLevelIsClearedAndARepeatWinPaysLess) {
  // Marking the chapter as finished beforehand makes this a repeat win, which pays 50 on top of
  // the level's 22 instead of 300.
  game::PveData::Instance()->OnPveFinished(901);
  StartFresh(901);
  KillBoss();
  EXPECT_TRUE(Logic->IsLevelRunning());
  EXPECT_EQ(Logic->CurLevelId(), 1);
  KillLevel();
  ASSERT_TRUE(WaitRunning());
  // -1 stands for a boss that is already beaten, so a continued run does not bring it back.
  EXPECT_EQ(game::PveData::Instance()->GetCacheStorage()->BossCurHp, -1);
  EXPECT_FALSE(Logic->Result().IsFinished);
  KillLevel();
  EXPECT_EQ(Wnd->KillBossTips, 0);
  EXPECT_TRUE(Logic->Result().IsFinished);
  EXPECT_EQ(Logic->Result().RewardCoinCnt, 22 + 50);
}

// Level 2 is the one reported, but its ducks add nothing to the kills, since a level's count is
// added when it is cleared. The reward is the level's 22 without any win bonus.
TEST_F(ChapterTest, DeathReportsTheLevelTheKillsOfClearedLevelsAndPausesTheFight) {
  StartFresh(901);
  KillLevel();
  ASSERT_TRUE(WaitRunning());
  KillMaster();
  const game::PveOverParam& over = Logic->Result();
  EXPECT_FALSE(over.IsFinished);
  EXPECT_EQ(over.OverLevelIdx, 2);
  EXPECT_EQ(over.OverTotalKill, 5);
  EXPECT_EQ(over.RewardCoinCnt, 22);
  EXPECT_EQ(over.TotalLevelCnt, 2);
  EXPECT_TRUE(BossAgentOf()->IsPause);
  for (auto& d : Logic->NPCList) EXPECT_TRUE(dynamic_cast<game::NpcAgent*>(d->NpcAgent.Get())->IsPause);
  // Ducks finishing their death now are not counted.
  Logic->NPCList[0]->ForceDie();
  dbtest::StepFrames(120);
  EXPECT_EQ(Logic->NPCList.size(), 2u);
}

// A factor of zero or below counts as not set and gives half of the maximum health; 0.3 is used as
// it stands. The fixture is rebuilt for each case, so that neither the config row nor the revived
// player carries over.
TEST_F(ChapterTest, ReviveRestoresAShareOfMaxHpAndResumesTheFight) {
  struct Case {
    float factor;
    float share;
  } cases[] = {{0.f, 0.5f}, {-1.f, 0.5f}, {0.3f, 0.3f}};
  for (const auto& c : cases) {
    SetUp();
    AddRows<game::GlobalCfgCategory>(R"([{"Id": 102, "FloatValue": )" + std::to_string(c.factor) + "}]");
    StartFresh(901);
    KillMaster();
    Logic->ReviveFighter();
    ASSERT_TRUE(WaitRunning());
    game::ActorRoot* m = Logic->Master();
    EXPECT_EQ(m->CurHp, game::FightActors::ScaleAttr(c.share, m->MaxHp)) << c.factor;
    EXPECT_FALSE(m->IsDying);
    EXPECT_FALSE(BossAgentOf()->IsPause);
    for (auto& d : Logic->NPCList) EXPECT_FALSE(dynamic_cast<game::NpcAgent*>(d->NpcAgent.Get())->IsPause);
    TearDown();
  }
}

// A player knocked into the water stands up again where it entered the
// fight: left under the floor it could reach no duck and the level would
// never end.
TEST_F(ChapterTest, ARevivedPlayerThatFellIntoTheWaterStandsWhereItEnteredTheFight) {
  StartFresh(901);
  game::ActorRoot* m = Logic->Master();
  const eng::Vec3 start = m->Position();
  const eng::Vec3 fell = start + eng::Vec3(9.5f, -3, 4);
  // The physics body and the transform are moved together, so that neither puts the player back at
  // the old place. The fall is about 10.7 units long, far outside the 0.3 allowed below.
  if (eng::Rigidbody* rb = m->RootRb.Get()) rb->SetPosition(fell);
  m->GetTransform()->SetPosition(fell);
  KillMaster();
  Logic->ReviveFighter();
  ASSERT_TRUE(WaitRunning());
  EXPECT_LT(glm::length(m->Position() - start), 0.3f);
}

TEST_F(ChapterTest, PauseStopsTheFightAndGoOnResumesIt) {
  StartFresh(901);
  Logic->DoLogicPause();
  EXPECT_FALSE(Logic->IsLevelRunning());
  EXPECT_TRUE(BossAgentOf()->IsPause);
  auto* master = dynamic_cast<game::MasterAgent*>(Logic->Master()->MasterAgent.Get());
  EXPECT_EQ(master->CurStateType(), game::MasterStateType::Pause);
  // Deaths while paused are ignored.
  game::ActorRoot* boss = Logic->Boss();
  // The boss's death is held back by the pause, not lost: Logic keeps the boss for 120 frames and
  // lets go of it once the fight goes on.
  boss->ForceDie();
  dbtest::StepFrames(120);
  EXPECT_EQ(Logic->Boss(), boss);
  Logic->DoLogicGoOn();
  EXPECT_TRUE(Logic->IsLevelRunning());
  EXPECT_EQ(master->CurStateType(), game::MasterStateType::Idle);
  ASSERT_TRUE(dbtest::StepUntil([&] { return Logic->Boss() == nullptr; }, 200));
}

TEST_F(ChapterTest, ContinuedRunWithoutABossFinishesWithItsLastLevel) {
  game::PveData* pve = game::PveData::Instance();
  // Boss health -1 means beaten, so the scene's boss is removed. RecordMaster takes health,
  // weapon, the actor's level, the run's level to play next and the chapter.
  pve->RecordBoss(-1, 901);
  pve->RecordSelBuff(5001, 1, game::BuffType::GotCoin, 30, 0);
  pve->RecordMaster(123, 201, 1, 2, 901);
  StartContinued(901, 2);
  EXPECT_EQ(Logic->Boss(), nullptr);
  EXPECT_EQ(Logic->Master()->CurHp, 123);
  EXPECT_EQ(Logic->Master()->CurWeaponId, 201);
  EXPECT_EQ(Logic->ExtGotCoinCnt, 0);  // coin buffs are not paid twice
  EXPECT_EQ(Logic->CurLevelId(), 2);
  KillLevel();
  EXPECT_TRUE(Logic->Result().IsFinished);
  // Kills from before the break are not in the cache's account: just the 2 of level 2 are
  // reported.
  EXPECT_EQ(Logic->Result().OverTotalKill, 2);
}

// A level gained between two sittings adds the difference of the two maximum healths to the cached
// health, and the result is capped at the new maximum. Actor rows are 101000 plus the level, so
// level 1 is 101001 and level 3 is 101003.
TEST_F(ChapterTest, ContinuedRunAfterALevelUpAtHomeGainsTheNewMaximum) {
  auto* cfg = game::CfgMgr::Instance();
  const int maxThen = cfg->GetEntry<game::ActorCfgEntry>(101001)->MaxHp;
  const int maxNow = cfg->GetEntry<game::ActorCfgEntry>(101003)->MaxHp;
  // With equal maximums the first case would expect the same 300 as the second and prove nothing.
  ASSERT_GT(maxNow, maxThen);
  struct Case {
    int levelThen, cachedHp, expected;
  } cases[] = {
      {1, 300, 300 + maxNow - maxThen},
      {3, 300, 300},
      {77, 300, 300},              // no row for the level then: the cached health stays
      {3, 999999, maxNow},         // never above the maximum
  };
  for (const auto& c : cases) {
    SetUp();
    game::DataMgr::Instance()->SetUsingActorLevel(3);
    game::PveData* pve = game::PveData::Instance();
    pve->RecordBoss(200, 901);
    pve->RecordSelBuff(7, 1, game::BuffType::AddAtk, 15, 0);
    pve->RecordMaster(c.cachedHp, 101, c.levelThen, 2, 901);
    StartContinued(901, 2);
    game::ActorRoot* m = Logic->Master();
    EXPECT_EQ(m->CurHp, c.expected) << c.levelThen;
    EXPECT_EQ(m->CurLv, 3);
    EXPECT_EQ(m->MaxHp, maxNow);
    EXPECT_EQ(Logic->Boss()->CurHp, 200);
    TearDown();
  }
}

// Level 7 of chapter 901 needs row 901007, which does not exist. The run does not start, no duck
// appears, one log line names the row, and the cache is dropped so that the same dead end is not
// offered again.
TEST_F(ChapterTest, AMissingLevelRowAtEntryDropsTheCache) {
  LogCapture log;
  game::PveData::Instance()->RecordMaster(100, 101, 1, 7, 901);
  StartContinued(901, 7);
  EXPECT_FALSE(Logic->IsLevelRunning());
  EXPECT_TRUE(Logic->NPCList.empty());
  EXPECT_EQ(game::PveData::Instance()->GetCacheStorage(), nullptr);
  EXPECT_EQ(log.Count("901007"), 1);
}

TEST_F(ChapterTest, ASceneWithoutABossIsWonWithItsLastLevel) {
  eng::World::Destroy(Logic->Boss()->GetGameObject());
  // Logic is told as well, because destroying the object is not enough to make it treat the scene
  // as one without a boss. The cache then holds -1, just as for a beaten boss.
  Logic->SetBoss(nullptr);
  StartFresh(901);
  KillLevel();
  ASSERT_TRUE(WaitRunning());
  EXPECT_EQ(game::PveData::Instance()->GetCacheStorage()->BossCurHp, -1);
  KillLevel();
  EXPECT_TRUE(Logic->Result().IsFinished);
}

// The hint depends on the weapon held at the moment of the check, so switching to the broom
// silences it and switching back to the fist allows it again.
TEST_F(ChapterTest, RecommendedWeaponHintFiresTenRealSecondsAfterTheLevelStarts) {
  int hints = 0;
  auto sub = Logic->ShowUseRecommendWeaponGuideEvent.Subscribe([&] { ++hints; });
  StartFresh(901);
  Logic->TryShowUseRecommendWeaponGuide();
  EXPECT_EQ(hints, 0);  // level 1 recommends nothing
  KillLevel();
  ASSERT_TRUE(WaitRunning());
  Logic->TryShowUseRecommendWeaponGuide();
  EXPECT_EQ(hints, 1);  // level 2 recommends the broom; the player holds the fist
  Logic->Master()->SwitchWeapon(201, 1);
  Logic->TryShowUseRecommendWeaponGuide();
  EXPECT_EQ(hints, 1);
  Logic->Master()->SwitchWeapon(101, 1);
  // Steps past the ten seconds of both levels' delayed checks. One hint came from the direct call
  // and two come from these checks: 1 + 2 = 3.
  dbtest::StepFrames(static_cast<int>(10.5f / dbtest::C_FrameTime));
  // Both delayed checks, level 1's and level 2's, look at the level current
  // when they fire: level 2.
  EXPECT_EQ(hints, 3);
}

}  // namespace
}  // namespace chaptest
