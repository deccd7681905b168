// `duckbrawl home-ui-preview --show WHAT`: the home windows over the home
// character with a sample profile (1280 coins, chapter 101 won, the broom
// owned at level 7). WHAT is home, setting, actor, weapon, select, rescue,
// rescue-running, skin or minigame. Headless: --frames N --screenshot FILE.
#include <cstdio>
#include <string>

#include "app/AppOptions.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/actors/ActorRoot.h"
#include "game/config/CfgMgr.h"
#include "game/home/AutoRescueTaskSys.h"
#include "game/home/HomeFlowCalls.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/PveData.h"
#include "game/ui/UIService.h"

namespace app {
namespace {

using namespace eng;

struct Show {
  const char* Name;
  int State;
};
const Show C_Shows[] = {{"home", 0},   {"setting", 1}, {"actor", 2}, {"weapon", 3},  {"select", 5},
                        {"rescue", 6}, {"rescue-running", 6},        {"minigame", 7}, {"skin", 8}};

game::ActorRoot* MakeStage() {
  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->GetTransform()->SetPosition({0, 2.8f, -7.6f});
  camGo->GetTransform()->SetEulerAngles({14, 0, 0});
  auto* cam = camGo->AddComponent<Camera>();
  cam->FieldOfView = 38;
  cam->BackgroundColor = Color(0.62f, 0.83f, 0.96f, 1);
  auto* sun = GameObject::Create("Sun");
  sun->GetTransform()->SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>()->ShadowDistance = 14;
  auto* ground = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
  ground->Mesh = "cylinder";
  ground->Size = Vec3(12, 0.1f, 12);
  ground->Offset = Vec3(0, -0.05f, 0);
  ground->Color = Color(0.57f, 0.82f, 0.44f, 1);
  auto* go = GameObject::Create("Player");
  go->GetTransform()->SetEulerAngles({0, 180, 0});
  go->GetTransform()->SetLocalScale(Vec3(1.2f));
  auto* actor = go->AddComponent<game::ActorRoot>();
  actor->AType = game::ActorType::Master;
  actor->SwitchSkin(101, false, game::DataMgr::Instance()->UsingActorSkinId());
  actor->SwitchWeapon(game::DataMgr::Instance()->UsingWeaponId(), 1);
  return actor;
}

int RunHomeUiPreview(const AppOptions& o) {
  const std::string show = o.Value("--show", "home");
  const Show* chosen = nullptr;
  for (const Show& s : C_Shows)
    if (show == s.Name) chosen = &s;
  if (!chosen) {
    std::fprintf(stderr,
                 "--show takes home, setting, actor, weapon, select, rescue, rescue-running, minigame or skin, "
                 "not '%s'\n",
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

  game::ActorRoot* master = MakeStage();
  game::HomeFlowHandlers h;
  h.HomeMaster = [master] { return master; };
  game::HomeFlowCalls::Install(master, h);
  GameObject* uiGo = Resources::Instantiate("HomeUI/HomeUIRoot");
  auto* ui = uiGo ? uiGo->GetComponent<game::UIService>() : nullptr;
  if (!ui) {
    std::fprintf(stderr, "home-ui-preview: the home UI templates are missing\n");
    StopEngine(o);
    return 1;
  }
  ui->ShowState(0);
  if (chosen->State != 0) ui->ShowState(chosen->State);
  Engine::Run(o.Frames, o.Seconds);
  StopEngine(o);
  return 0;
}

[[maybe_unused]] const bool S_Registered = [] {
  AddCommand("home-ui-preview", {"--show"}, RunHomeUiPreview,
             "home-ui-preview [--show home|setting|actor|weapon|select|rescue|rescue-running|minigame|skin] "
             "[--headless --frames N --screenshot FILE]");
  return true;
}();

}  // namespace
}  // namespace app
