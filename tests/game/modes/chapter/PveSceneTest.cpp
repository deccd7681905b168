// The chapter scene as authored ("Scenes/Play" with its arenas), played
// through the scene flow.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ActorSkill.h"
#include "game/config/CfgMgr.h"
#include "game/config/PveCfgCategory.h"
#include "game/config/PveLevelCfgEntry.h"
#include "game/modes/chapter/PveLogic.h"
#include "game/modes/chapter/PveMap.h"
#include "game/modes/chapter/PveNpcPoints.h"
#include "game/modes/chapter/PveScene.h"
#include "game/modes/chapter/UIPveWeaponWnd.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIService.h"
#include "game/modes/chapter/UIPveMainWnd.h"
#include "game/modes/chapter/UIPveOverWnd.h"
#include "game/config/PveCfgEntry.h"
#include "game/modes/chapter/PveOverParam.h"
#include "game/ui/UIButton.h"
#include "game/persistence/BattleCache.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/PveData.h"
#include "game/persistence/ToPveParam.h"
#include "game/ui/UIService.h"
#include "support/TestEnv.h"

namespace {

using game::PveLogic;
using game::PveScene;

// Plays the real scene from loading to leaving. ToPveParam carries the choice made at home into
// the scene, PveScene takes the calls the buttons would make, and the tests watch the UI state,
// PveLogic and the stored text. Each test starts with empty storage.
class PveSceneTest : public dbtest::EngineTest {
 protected:
  // The stored values are deleted before DataMgr and PveData load, so both start from nothing. The
  // scene list fixes the indices used below: Home is 1 and Play is 2. ToPveParam is shared between
  // tests and must be cleared, or a trial weapon or chapter from an earlier test would leak into
  // the next.
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    eng::Prefs::DeleteAll();
    game::CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
    game::DataMgr::Instance()->Load();
    game::PveData::Instance()->Load();
    eng::SceneManager::SetBuildScenes({"Scenes/Boot", "Scenes/Home", "Scenes/Play"});
    game::ToPveParam::Shared().Clear();
  }

  // Loads the chapter scene and waits for its first wave.
  PveLogic* Enter(int pveId, bool continued = false) {
    // The parameters are set before the load, because the scene reads them while it starts.
    game::ToPveParam::Shared().PveId = pveId;
    game::ToPveParam::Shared().IsContinueModel = continued;
    eng::SceneManager::LoadScene(2);
    // Instance is asked anew on each step, since there is no PveLogic until the scene has loaded.
    // EXPECT is used because ASSERT cannot leave a function that returns a value, so callers check
    // the result themselves.
    EXPECT_TRUE(dbtest::StepUntil([] { return PveLogic::Instance() && PveLogic::Instance()->IsLevelRunning(); }, 2000));
    return PveLogic::Instance();
  }
  // Gives -1 while there is no UI service, so a wait on a state can begin before the scene is up.
  static int UiState() { return game::UIService::Instance() ? game::UIService::Instance()->CurUIStateId : -1; }
  static int Battled() { return game::DataMgr::Instance()->BattledCnt(); }
  // Leaving only asks for the load, so a pending load counts as well as Home being the active
  // scene. LoadPending does not say which scene is coming, so this has meaning only after the
  // chapter scene has finished loading.
  static bool HomeRequested() { return eng::SceneManager::LoadPending() || eng::SceneManager::ActiveSceneIndex() == 1; }

  // Dies, waits for the revive offer, and takes it as a paid video would.
  void DieAndRevive(PveLogic* logic) {
    // ForceDie only starts the death, and the revive offer comes some frames later, so the dead
    // state has to be reached before the payment is reported. A failed ASSERT leaves this helper
    // but not the test that called it.
    logic->Master()->ForceDie();
    ASSERT_TRUE(dbtest::StepUntil([] { return UiState() == PveScene::C_StateDead; }, 800));
    PveScene::Instance()->OnReviveVideoPaid();
    ASSERT_TRUE(dbtest::StepUntil([&] { return logic->IsLevelRunning(); }, 800));
    EXPECT_FALSE(logic->Master()->IsDying);
  }
};

// Guards the authored data: each level row of each chapter must find what it needs in that
// chapter's arena. A duck whose weapon has no spawn group would otherwise show up as an error only
// when that level is played.
TEST_F(PveSceneTest, EveryChapterHasAnArenaWithSpawnGroupsForItsDucksWeapons) {
  const auto* chapters = game::CfgMgr::Instance()->GetCategory<game::PveCfgCategory>();
  ASSERT_NE(chapters, nullptr);
  ASSERT_GT(chapters->GetEntryCnt(), 0);
  auto* holder = eng::GameObject::Create("Holder")->AddComponent<game::PveMap>();
  for (int i = 0; i < chapters->GetEntryCnt(); ++i) {
    const int pveId = chapters->GetEntryAt(i)->Id;
    eng::GameObject* map = holder->LoadMap(pveId);
    ASSERT_NE(map, nullptr) << pveId;
    auto* points = map->GetComponentInChildren<game::PveNpcPoints>();
    ASSERT_NE(points, nullptr) << pveId;
    EXPECT_NE(map->GetTransform()->Find("DieArea"), nullptr) << pveId;
    EXPECT_NE(map->GetTransform()->Find("Ground"), nullptr) << pveId;
    for (int lv = 1; lv <= PveLogic::CountLevels(pveId); ++lv) {
      const auto* row = game::CfgMgr::Instance()->GetEntry<game::PveLevelCfgEntry>(pveId * 1000 + lv);
      ASSERT_NE(row, nullptr);
      for (int w : {row->NPC1Weapon, row->NPC2Weapon, row->NPC3Weapon, row->NPC4Weapon}) {
        // A group without a weapon spawns nothing, so it needs no spawn points.
        if (w == 0) continue;
        // The spawn group is named after the weapon's leading digit. Integer division drops the
        // rest: 201001 / 100000 = 2, times 100 gives "200". Multiplying first would keep the other
        // digits.
        const std::string group = std::to_string(w / 100000 * 100);
        eng::Transform* g = points->GetTransform()->Find(group);
        ASSERT_NE(g, nullptr) << pveId << " lacks group " << group;
        EXPECT_GE(g->ChildCount(), 3) << pveId << " " << group;
      }
    }
    // Removed at once, so that the next chapter's map is not loaded beside this one.
    eng::World::DestroyImmediate(map);
  }
}

// Covers the whole way in: the parameters from home, the map, the intro, the HUD and the first
// wave.
TEST_F(PveSceneTest, AFreshEntryLoadsTheMapPlaysTheIntroAndStartsLevelOneWithTheLentWeapon) {
  game::ToPveParam::Shared().TryWeaponId = 601;  // lent at home
  int missingPoints = 0;  // a duck with no spawn point of its map stands at the origin
  // The sink is in place before the scene loads, because the ducks are spawned during Enter. It
  // refers to a local counter and so has to be removed before the test ends.
  const int sink = eng::Log::AddSink([&](const eng::LogLine& line) {
    missingPoints += line.Text.find(game::PveNpcPoints::C_MissingLog) != std::string::npos;
  });
  PveLogic* logic = Enter(101);
  eng::Log::RemoveSink(sink);
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(missingPoints, 0);
  EXPECT_EQ(logic->Master()->CurWeaponId, 601);
  EXPECT_NE(game::PveMap::Instance()->GetTransform()->Find("Map101"), nullptr);
  EXPECT_EQ(logic->PveId(), 101);
  EXPECT_EQ(logic->CurLevelId(), 1);
  const auto* row = game::CfgMgr::Instance()->GetEntry<game::PveLevelCfgEntry>(101001);
  ASSERT_NE(row, nullptr);
  // The sum of all four counts matches the list as long as each counted group of this shipped row
  // has a weapon; a weaponless group would be counted here but never spawned.
  EXPECT_EQ(logic->NPCList.size(), static_cast<size_t>(row->NPC1Cnt + row->NPC2Cnt + row->NPC3Cnt + row->NPC4Cnt));
  EXPECT_NE(logic->Boss(), nullptr);
  EXPECT_NE(logic->MainWnd(), nullptr);
  EXPECT_NE(logic->GetMoveGuide(), nullptr);  // the intro completed
  // Everyone can strike: the scene carries the skill table.
  EXPECT_TRUE(logic->Master()->SkillCtr->AttackSkillInfo.has_value());
  for (auto& d : logic->NPCList) EXPECT_TRUE(d->SkillCtr->AttackSkillInfo.has_value());
  EXPECT_EQ(UiState(), PveScene::C_StateHud);
  EXPECT_GT(eng::Time::TimeSinceStart(), 1.5);  // the intro's wait, then the begin tip's
}

// The cached run belongs to the same chapter and stands at level 3, so it is the missing continue
// flag alone that makes the entry start at level 1 and discard the cache.
TEST_F(PveSceneTest, AFreshEntryDropsARunLeftBehind) {
  game::PveData* pve = game::PveData::Instance();
  pve->RecordSelBuff(7, 1, game::BuffType::AddAtk, 15, 0);
  pve->RecordMaster(77, 101, 1, 3, 101);
  PveLogic* logic = Enter(101);
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->CurLevelId(), 1);
  EXPECT_EQ(pve->GetCacheStorage(), nullptr);
}

// Level 4, health 77 and the beaten boss (-1) all come from the cache. The movement guide must
// exist here too, although a continued run does not go through the intro.
TEST_F(PveSceneTest, AContinuedRunStartsAtTheCachedLevelOfItsChapterWithoutIntro) {
  game::PveData* pve = game::PveData::Instance();
  pve->RecordBoss(-1, 102);
  pve->RecordMaster(77, 101, 1, 4, 102);
  PveLogic* logic = Enter(102, true);
  ASSERT_NE(logic, nullptr);
  EXPECT_NE(game::PveMap::Instance()->GetTransform()->Find("Map102"), nullptr);
  EXPECT_EQ(logic->CurLevelId(), 4);
  EXPECT_EQ(logic->Master()->CurHp, 77);
  EXPECT_EQ(logic->Boss(), nullptr);
  EXPECT_NE(logic->GetMoveGuide(), nullptr);
}

// Two revives and one departure make 3 battles. The second OnLeave must not count again, or the
// total would be 4.
TEST_F(PveSceneTest, RevivesAndLeavingEachCountABattle) {
  PveLogic* logic = Enter(101);
  ASSERT_NE(logic, nullptr);
  DieAndRevive(logic);
  DieAndRevive(logic);
  EXPECT_EQ(Battled(), 2);
  PveScene::Instance()->OnLeave();
  PveScene::Instance()->OnLeave();  // the result window and the logic may both ask
  EXPECT_EQ(Battled(), 3);
  EXPECT_TRUE(HomeRequested());
  // Kept on disk at once.
  EXPECT_NE(eng::Prefs::GetString("DataStorage").find("\"BattledCnt\":3"), std::string::npos);
}

// Giving up pays the result's reward plus the coins gathered from buffs, here set to 9 by hand.
// Payment belongs to the end of the run, not to the result window or its button, so the balance is
// the same after the button is pressed.
TEST_F(PveSceneTest, ARunGivenUpAfterDeathPaysItsRewardWithTheRunsEnd) {
  const int coinsBefore = game::DataMgr::Instance()->OwnCoinCnt();
  PveLogic* logic = Enter(101);
  ASSERT_NE(logic, nullptr);
  logic->ExtGotCoinCnt = 9;
  logic->Master()->ForceDie();
  ASSERT_TRUE(dbtest::StepUntil([] { return UiState() == PveScene::C_StateDead; }, 800));
  // A copy of the result as it stood at death, so that the sum below is fixed before OnOver runs.
  const game::PveOverParam over = logic->Result();
  EXPECT_FALSE(over.IsFinished);
  const int paid = coinsBefore + over.RewardCoinCnt + 9;
  PveScene::Instance()->OnOver();  // no revive
  PveScene::Instance()->OnOver();  // asked twice, paid once
  // Stored at once with the run's end, before the result even shows.
  EXPECT_EQ(game::DataMgr::Instance()->OwnCoinCnt(), paid);
  // The closing brace ends the number, so a longer one cannot match. It also relies on OwnCoinCnt
  // being the last field in the stored text; a field added after it would need a change here.
  EXPECT_NE(eng::Prefs::GetString("DataStorage").find("\"OwnCoinCnt\":" + std::to_string(paid) + "}"), std::string::npos);
  EXPECT_TRUE(eng::Prefs::GetString("PveCacheStorage").empty());
  ASSERT_TRUE(dbtest::StepUntil([] { return UiState() == PveScene::C_StateOver; }, 800));
  auto* result = game::UIService::Instance()->GetWnd<game::UIPveOverWnd>("UIPveOverWnd");
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE(dbtest::StepUntil([&] { return result->BackHomeBtn->IsActiveAndEnabled(); }, 400));
  result->BackHomeBtn->OnClickEvent.Invoke();
  EXPECT_EQ(game::DataMgr::Instance()->OwnCoinCnt(), paid);
}

// Quitting from pause is not the end of a run: no battle is counted and the cache stays in
// storage, still naming level 2 as the level to continue.
TEST_F(PveSceneTest, QuittingFromPauseGoesHomeKeepingTheRunCache) {
  PveLogic* logic = Enter(101);
  ASSERT_NE(logic, nullptr);
  // ForceDie leaves the list as it is until later frames, which is what allows this loop to walk
  // over it.
  for (auto& d : logic->NPCList) d->ForceDie();
  ASSERT_TRUE(dbtest::StepUntil([&] { return logic->CurLevelId() == 2; }, 400));
  // Between levels the pause button does nothing.
  PveScene::Instance()->OnPause();
  EXPECT_NE(UiState(), PveScene::C_StatePause);
  // Take the first buff once, as a player taps it.
  auto* hud = dynamic_cast<game::UIPveMainWnd*>(logic->MainWnd());
  ASSERT_NE(hud, nullptr);
  // The buttons become active after their panels open, so each one is waited for before it is
  // clicked: first the buff, then taking it without a multiplier. Until both are answered the next
  // level does not start.
  ASSERT_TRUE(dbtest::StepUntil([&] { return hud->B1SelBtn->IsActiveAndEnabled(); }, 400));
  hud->B1SelBtn->OnClickEvent.Invoke();
  ASSERT_TRUE(dbtest::StepUntil([&] { return hud->NoMultBtn->IsActiveAndEnabled(); }, 100));
  hud->NoMultBtn->OnClickEvent.Invoke();
  ASSERT_TRUE(dbtest::StepUntil([&] { return logic->IsLevelRunning(); }, 800));
  ASSERT_NE(game::PveData::Instance()->GetCacheStorage(), nullptr);
  EXPECT_EQ(game::PveData::Instance()->GetCacheStorage()->CurBattleLevelId, 2);

  PveScene::Instance()->OnPause();
  EXPECT_EQ(UiState(), PveScene::C_StatePause);
  PveScene::Instance()->OnOverImmediately();
  EXPECT_TRUE(HomeRequested());
  EXPECT_EQ(Battled(), 0);
  EXPECT_NE(eng::Prefs::GetString("PveCacheStorage").find("\"CurBattleLevelId\":2"), std::string::npos);
}

// Both ways of stopping the fight lead back to the HUD state with the level running. The second
// OnPause has no effect, so a single OnGoOn is enough to resume.
TEST_F(PveSceneTest, PauseOpensThePauseWindowAndGoOnResumes) {
  PveLogic* logic = Enter(101);
  ASSERT_NE(logic, nullptr);
  PveScene::Instance()->OnPause();
  EXPECT_EQ(UiState(), PveScene::C_StatePause);
  EXPECT_FALSE(logic->IsLevelRunning());
  PveScene::Instance()->OnPause();  // not running: ignored
  PveScene::Instance()->OnGoOn();
  EXPECT_EQ(UiState(), PveScene::C_StateHud);
  EXPECT_TRUE(logic->IsLevelRunning());
  // The weapon button pauses under the weapon window; closing it resumes.
  PveScene::Instance()->OnSelWeapon();
  EXPECT_EQ(UiState(), PveScene::C_StateWeapon);
  EXPECT_FALSE(logic->IsLevelRunning());
  auto* wnd = game::UIService::Instance()->GetWnd<game::UIPveWeaponWnd>(game::UIPveWeaponWnd::C_WndName);
  ASSERT_NE(wnd, nullptr);
  wnd->CloseBtn->OnClickEvent.Invoke();
  EXPECT_EQ(UiState(), PveScene::C_StateHud);
  EXPECT_TRUE(logic->IsLevelRunning());
}

// Plays each level, takes the first buff in between, then beats the boss. Expected numbers come
// from the config rows and the live lists, so the test holds when the chapter's balance is
// changed.
TEST_F(PveSceneTest, AWholeChapterWonPaysWhenItIsWonAndGoesHome) {
  const int coinsBefore = game::DataMgr::Instance()->OwnCoinCnt();
  PveLogic* logic = Enter(101);
  ASSERT_NE(logic, nullptr);
  auto* hud = dynamic_cast<game::UIPveMainWnd*>(logic->MainWnd());
  ASSERT_NE(hud, nullptr);
  // However many levels the shipped chapter has (its balance changes).
  const int levels = PveLogic::CountLevels(101);
  ASSERT_GE(levels, 2);
  int kills = 0;
  for (int level = 1; level <= levels; ++level) {
    ASSERT_EQ(logic->CurLevelId(), level);
    // Counted before the ducks die, since the list is empty once the level is cleared.
    kills += static_cast<int>(logic->NPCList.size());
    for (auto& d : logic->NPCList) d->ForceDie();
    if (level == levels) {
      // No buff is offered after the last level, so waiting for the buttons would fail. The empty
      // list is the sign that it is cleared.
      ASSERT_TRUE(dbtest::StepUntil([&] { return logic->NPCList.empty(); }, 400));
      break;
    }
    ASSERT_TRUE(dbtest::StepUntil([&] { return hud->B1SelBtn->IsActiveAndEnabled(); }, 800)) << level;
    hud->B1SelBtn->OnClickEvent.Invoke();
    ASSERT_TRUE(dbtest::StepUntil([&] { return hud->NoMultBtn->IsActiveAndEnabled(); }, 100));
    hud->NoMultBtn->OnClickEvent.Invoke();
    ASSERT_TRUE(dbtest::StepUntil([&] { return logic->IsLevelRunning(); }, 800)) << level;
  }
  // The boss still stands: the fight goes on against it alone.
  EXPECT_TRUE(logic->IsLevelRunning());
  // One buff is chosen between each two levels, so the cache holds one fewer than there are
  // levels. It exists up to here because the boss still lives; the win removes it.
  EXPECT_EQ(game::PveData::Instance()->GetCacheStorage()->BuffSelInfoList.size(), static_cast<size_t>(levels - 1));
  logic->Boss()->ForceDie();
  ASSERT_TRUE(dbtest::StepUntil([] { return UiState() == PveScene::C_StateOver; }, 400));
  const game::PveOverParam over = logic->Result();
  EXPECT_TRUE(over.IsFinished);
  EXPECT_EQ(over.OverTotalKill, kills);
  const auto* last = game::CfgMgr::Instance()->GetEntry<game::PveLevelCfgEntry>(101000 + levels);
  const auto* chapter = game::CfgMgr::Instance()->GetEntry<game::PveCfgEntry>(101);
  // The reward is that of the last level alone, not a sum over the levels, plus the bonus for a
  // first win. Coins from buffs are kept apart in ExtGotCoinCnt and added to the payment below.
  EXPECT_EQ(over.RewardCoinCnt, last->RewardCoinCnt + chapter->FirstWinCoinCnt);
  EXPECT_TRUE(game::PveData::Instance()->CheckPveIsFinished(101));
  EXPECT_EQ(game::PveData::Instance()->GetPveHisMaxLvId(101), levels);
  EXPECT_TRUE(eng::Prefs::GetString("PveCacheStorage").empty());
  // Paid and stored with the win: quitting on the result screen keeps it.
  const int paid = coinsBefore + over.RewardCoinCnt + over.ExtGotCoinCnt;
  EXPECT_EQ(game::DataMgr::Instance()->OwnCoinCnt(), paid);
  EXPECT_NE(eng::Prefs::GetString("DataStorage").find("\"OwnCoinCnt\":" + std::to_string(paid) + "}"), std::string::npos);

  auto* result = game::UIService::Instance()->GetWnd<game::UIPveOverWnd>("UIPveOverWnd");
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE(dbtest::StepUntil([&] { return result->BackHomeBtn->IsActiveAndEnabled(); }, 400));
  result->BackHomeBtn->OnClickEvent.Invoke();
  // Unlike the direct OnLeave call, the result window's button may take some frames to ask for the
  // home scene.
  ASSERT_TRUE(dbtest::StepUntil([] { return HomeRequested(); }, 400));
  EXPECT_EQ(game::DataMgr::Instance()->OwnCoinCnt(), paid);
  EXPECT_EQ(Battled(), 1);
}

// The endless mode keeps its run under "CacheStorage", apart from the chapter's "PveCacheStorage",
// and a chapter win clears that too. OnFinish is called directly, so no fight has to be won first.
TEST_F(PveSceneTest, WinningDiscardsACachedEndlessRun) {
  game::BattleCache::Instance()->RecordMaster(100, 101, 1, 3);
  // Makes sure there was something to discard; without it the last check would pass on storage
  // that was never filled.
  ASSERT_FALSE(eng::Prefs::GetString("CacheStorage").empty());
  PveLogic* logic = Enter(101);
  ASSERT_NE(logic, nullptr);
  PveScene::Instance()->OnFinish();
  EXPECT_EQ(UiState(), PveScene::C_StateOver);
  EXPECT_TRUE(eng::Prefs::GetString("CacheStorage").empty());
}

}  // namespace
