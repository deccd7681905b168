/*
 * Builds small config tables and a fixture that puts window tests into a known state and lets them
 * act as a player would. SetUp wipes the world, the store and the singletons, loads the tables and
 * then the player and chapter data. A test then opens the home scene, taps controls at their place
 * on screen, steps frames and reads back what is shown. Data that a window should show on opening
 * has to be set after the fresh start, which would erase it, and before the window opens.
 */
#pragma once
// The home windows over small tables, a fresh store, the stand-in ad network
// and recorded analytics: weapons 101-701 (201 unlocked by ad, 301 bought
// for 500, 401 at levels 1-12 only), character 101 at levels 1-30, skins at
// levels 1, 5 and 10, chapters 101-103 (103 the last, "coming soon").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestHelpers.h"
#include "engine/resources/SceneManager.h"
#include "game/actors/ActorRoot.h"
#include "game/foundation/SingletonManager.h"
#include "game/home/HomeFlowCalls.h"
#include "game/home/HomeScene.h"
#include "game/nettime/DeviceClock.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/PveData.h"
#include "game/persistence/ToPveParam.h"
#include "game/platform/AdMgr.h"
#include "game/platform/PlatformTestEnv.h"
#include "game/platform/SdkMgr.h"
#include "game/platform/TopOnSdk.h"
#include "game/persistence/PersistenceFixture.h"
#include "game/ui/UIButton.h"
#include "game/ui/UICommon.h"
#include "engine/core/Transform.h"
#include "game/ui/UIService.h"
#include "support/TestEnv.h"

namespace hometest {

// Level rows are keyed by weapon * 1000 + level: weapon 201 at level 3 is row 201003, with an
// upgrade price of 100 + 10 * 3 = 130 and Atk 13.
inline dbtest::Tables HomeTables() {
  std::string weaponLv;
  auto lvRow = [&](int w, int l, int coin, int atk) {
    weaponLv += (weaponLv.empty() ? "" : ",") + std::string("{\"Id\":") + std::to_string(w * 1000 + l) +
                ",\"UpNeedCoin\":" + std::to_string(coin) + ",\"Atk\":" + std::to_string(atk) + "}";
  };
  for (int w : {101, 201, 301, 501, 601, 701})
    for (int l = 1; l <= 50; ++l) lvRow(w, l, 100 + 10 * l, 10 + l);
  // Weapon 401 stops at row 401012, so it runs out of levels long before the others; its price
  // stays at 100.
  for (int l = 1; l <= 12; ++l) lvRow(401, l, 100, 20 + l);
  std::string actors;
  // Level 4 becomes row 101004 with MaxHp 140, Atk 14 and an upgrade price of 200. The speeds are
  // the same at all levels. The character window test relies on these numbers.
  for (int l = 1; l <= 30; ++l)
    actors += (l > 1 ? "," : "") + std::string("{\"Id\":") + std::to_string(101000 + l) +
              ",\"Name\":\"鸭霸" + std::to_string(l) + "\",\"MaxHp\":" + std::to_string(100 + 10 * l) +
              ",\"Atk\":" + std::to_string(10 + l) + ",\"MoveSpeed\":16500,\"TurnSpeed\":720,\"AttackSpeed\":11200" +
              ",\"UpLvCoinCnt\":" + std::to_string(50 * l) + "}";
  // Chapter 101 gets five levels and 102 gets three, which is where the "5/5" and "0/3" progress
  // texts come from; 103 gets none.
  std::string levels;
  for (int i = 1; i <= 5; ++i) levels += (i > 1 ? "," : "") + std::string("{\"Id\":") + std::to_string(101000 + i) + "}";
  levels += R"(,{"Id":102001},{"Id":102002},{"Id":102003})";
  // Chapter 102 needs 101 and 103 needs 102, so finishing them in order opens the chain. The
  // rescue task of 101 lasts 4 seconds, short enough to step through in a test.
  return {
      {"WeaponCfg", R"({"_entryList":[
        {"Id":101,"Name":"拳头","Desc":"赤手空拳","UnlockType":0},
        {"Id":201,"Name":"扫帚","Desc":"横扫一片","UnlockType":1},
        {"Id":301,"Name":"铲子","Desc":"一铲一个","UnlockType":4,"UnlockParam":500},
        {"Id":401,"Name":"砖头","Desc":"扔出去","UnlockType":3,"UnlockParam":20},
        {"Id":501,"Name":"西瓜","Desc":"砸开花","UnlockType":2},
        {"Id":601,"Name":"竹竿","Desc":"够得远","UnlockType":1},
        {"Id":701,"Name":"平底锅","Desc":"首领专用","UnlockType":0}]})"},
      {"WeaponLvCfg", "{\"_entryList\":[" + weaponLv + "]}"},
      {"ActorCfg", "{\"_entryList\":[" + actors + "]}"},
      {"GlobalCfg", R"({"_entryList":[{"Id":101,"IntValue":0}]})"},
      {"SkinCfg", R"({"_entryList":[{"Id":1,"NeedLv":1,"Name":"小黄鸭"},{"Id":2,"NeedLv":5,"Name":"厨师帽"},{"Id":3,"NeedLv":10,"Name":"武士盔"}]})"},
      {"PveCfg", R"({"_entryList":[
        {"Id":101,"Name":"池塘初战","CanPlayPveIdArray":[],"RescueTaskSeconds":4,"RescueTaskRewardCoin":150},
        {"Id":102,"Name":"稻田风波","CanPlayPveIdArray":[101],"RescueTaskSeconds":5400,"RescueTaskRewardCoin":200},
        {"Id":103,"Name":"农家小院","CanPlayPveIdArray":[102],"RescueTaskSeconds":600,"RescueTaskRewardCoin":270}]})"},
      {"PveLevelCfg", "{\"_entryList\":[" + levels + "]}"},
  };
}

class HomeTest : public platformtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    FreshStart();
  }
  // An empty world, store and profile over the small tables (for cases of a table).
  static void FreshStart() {
    // The wipes come before the two Load calls, so nothing from an earlier case reaches the loaded
    // data. Tests that loop over cases call this again for each pass, because SetUp runs once per
    // test.
    dbtest::ResetWorld();
    eng::AdNetwork::Reset();
    eng::Prefs::DeleteAll();
    game::SingletonManager::Clear();
    game::ToPveParam::Shared().Clear();
    dbtest::LoadTables(HomeTables());
    game::DataMgr::Instance()->Load();
    game::PveData::Instance()->Load();
  }
  void TearDown() override {
    // These are statics and outlive the fixture: OpenHomeUI leaves the flag true, and a test may
    // have installed its own clock source.
    game::HomeScene::IsEnterHomeScene = false;
    game::DeviceClock::SetSource(nullptr);
    game::SingletonManager::Clear();
    game::ToPveParam::Shared().Clear();
    PlatformTest::TearDown();
  }

  // The home scene as the game loads it (its launch offer already made),
  // showing the home window; its window service.
  static game::UIService* OpenHomeUI() {
    // The flag has to be set before the load, because it tells the scene that it was entered
    // before. Index 1 in the list below is the home scene, which tests also use to check that a
    // game returned there.
    game::HomeScene::IsEnterHomeScene = true;
    eng::SceneManager::SetBuildScenes({"Scenes/Boot", "Scenes/Home", "Scenes/Play"});
    eng::SceneManager::LoadScene(1);
    dbtest::StepFrames(2);
    game::UIService* ui = game::UIService::Instance();
    // A function that returns a value can't use ASSERT, so a failed load is recorded here and may
    // still return null; callers assert on the result.
    EXPECT_TRUE(ui && game::HomeScene::Instance());
    return ui;
  }
  // The character standing at home.
  static game::ActorRoot* Master() { return game::HomeFlowCalls::HomeMaster(); }
  // Taps the middle of a control on screen (a button, a toggle).
  static void Tap(eng::Component* b) {
    // A failed ASSERT leaves Tap but not the test that called it, so the test carries on without
    // the tap having happened.
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->GetGameObject()->ActiveInHierarchy()) << b->GetGameObject()->Name();
    eng::Vec2 at = uitest::ScreenCenter(b->GetComponent<eng::RectTransform>());
    eng::EventSystem::InjectTap(0, at, at);
  }
  static std::string TextOf(const eng::Ref<eng::Text>& t) { return t ? t->GetText() : "<none>"; }
  template <class T>
  static bool On(const eng::Ref<T>& r) {
    // A game object is asked directly, a component through the object it sits on. A null reference
    // counts as off, and so does anything under an inactive parent.
    if constexpr (std::is_same_v<T, eng::GameObject>) {
      return r && r->ActiveInHierarchy();
    } else {
      return r && r->GetGameObject()->ActiveInHierarchy();
    }
  }
  // Adding 0.5 rounds to the nearest whole frame instead of cutting down: if a frame lasted 0.1 s,
  // 0.37 s would give 4 frames, not 3.
  static void StepSeconds(float s) { dbtest::StepFrames(static_cast<int>(s / dbtest::C_FrameTime + 0.5f)); }
  // Waits for the ad network to have a video.
  static void AdReady() {
    // Both managers are fetched first so that they exist while frames are stepped. Call this after
    // UseNetwork, and after any FreshStart, which resets the network.
    game::SdkMgr::Instance();
    game::AdMgr::Instance();
    ASSERT_TRUE(dbtest::StepUntil([] { return game::TopOnSdk::Instance()->HaveVideo(); }, 200));
  }
  int CountEvents(const std::string& name) const {
    int n = 0;
    for (auto& e : Events) n += e.Name == name;
    return n;
  }
  // The texts of the tips on screen now, oldest first.
  static std::vector<std::string> Tips() {
    std::vector<std::string> out;
    game::UICommon* c = game::UICommon::Instance();
    if (!c || !c->TipAllRTf) return out;
    // The tips are looked up as children of TipAllRTf's parent. If the common UI or that parent is
    // missing, the list is empty rather than a failure.
    eng::Transform* parent = c->TipAllRTf->GetTransform()->Parent();
    if (!parent) return out;
    for (eng::Text* t : parent->GetGameObject()->GetComponentsInChildren<eng::Text>(false)) out.push_back(t->GetText());
    return out;
  }
  static std::string LastTip() {
    auto t = Tips();
    return t.empty() ? std::string() : t.back();
  }
  static game::DataMgr& Data() { return *game::DataMgr::Instance(); }
  static game::PveData& Pve() { return *game::PveData::Instance(); }

  // Being a member, it is in place before SetUp runs. Fixed tap points in the tests, such as (540,
  // 900), count on this size.
  uitest::ScreenScope _screen{1080, 1920};
};

}  // namespace hometest
