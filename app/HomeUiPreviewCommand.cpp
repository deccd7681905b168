// `duckbrawl home-ui-preview --show WHAT`: the home windows over the home
// character with a sample profile (1280 coins, chapter 101 won, the broom
// owned at level 7). WHAT is home, setting, actor, weapon, select, rescue,
// rescue-running, skin, minigame, or the mini-game scenes pond and brick.
// Headless: --frames N --screenshot FILE.
#include <cstdio>
#include <string>

#include "app/AppOptions.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/resources/SceneManager.h"
#include "game/config/CfgMgr.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/home/AutoRescueTaskSys.h"
#include "game/home/HomeScene.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/PveData.h"
#include "game/ui/UIService.h"

namespace app {
namespace {

using namespace eng;

struct Show {
  const char* Name;
  int State;           // home UI state, or -1 for a mini-game scene
  const char* Scene = "Home";
};
const Show C_Shows[] = {{"home", 0},       {"setting", 1},        {"actor", 2},   {"weapon", 3},
                        {"select", 5},     {"rescue", 6},         {"rescue-running", 6},
                        {"minigame", 7},   {"skin", 8},           {"pond", -1, "MiniPond"},
                        {"brick", -1, "MiniBrick"}};

int RunHomeUiPreview(const AppOptions& o) {
  const std::string show = o.Value("--show", "home");
  const Show* chosen = nullptr;
  for (const Show& s : C_Shows)
    if (show == s.Name) chosen = &s;
  if (!chosen) {
    std::fprintf(stderr,
                 "--show takes home, setting, actor, weapon, select, rescue, rescue-running, minigame, skin, "
                 "pond or brick, not '%s'\n",
                 show.c_str());
    return 2;
  }
  if (!StartEngine(o)) return 1;
  Application::SetTargetFrameRate(40);
  game::CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
  game::DataMgr* data = game::DataMgr::Instance();
  data->Load();
  game::PveData::Instance()->Load();
  data->SetOwnCoinCnt(1280);
  data->UnlockWeapon(201);
  data->SetWeaponNewLv(201, 7);
  game::PveData::Instance()->OnPveFinished(101);
  game::PveData::Instance()->RecordPveHisMaxLvId(102, 2);
  game::AutoRescueTaskSys::Init();
  if (show == "rescue-running") game::AutoRescueTaskSys::Instance()->GetTask();

  // The home scene itself, its launch offer already made.
  game::HomeScene::IsEnterHomeScene = true;
  SceneManager::LoadScene(chosen->Scene);
  const int state = chosen->State;
  Subscription shown = SceneManager::SceneLoadedEvent().Subscribe([state](int) {
    game::DelayCallUtil::DelayCall(0.1f, [state] {
      if (auto* ui = game::UIService::Instance(); ui && state > 0) ui->ShowState(state);
    }, true);
  });
  Engine::Run(o.Frames, o.Seconds);
  StopEngine(o);
  return 0;
}

[[maybe_unused]] const bool S_HomeUiPreviewCommandRegistered = [] {
  AddCommand("home-ui-preview", {"--show"}, RunHomeUiPreview,
             "home-ui-preview [--show home|setting|actor|weapon|select|rescue|rescue-running|minigame|skin|pond|brick] "
             "[--headless --frames N --screenshot FILE]");
  return true;
}();

}  // namespace
}  // namespace app
