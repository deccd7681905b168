// `duckbrawl battle-preview [--window hud|buff|double|dead|over|fall|pause|weapon]
//  [--headless --frames N --screenshot FILE]`: the endless arena with one of
// its windows up, for looking at the layouts. Enters a fresh run, waits for
// wave 1 and then opens the window as play would (the buff offer of wave 2,
// its doubling panel, a death, the over window after cancelling the revive
// (after a fall off the edge with "fall"),
// the pause and the weapon switch buttons).
#include <cstdio>
#include <string>

#include "app/AppOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/SceneManager.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/BuffCfgUtil.h"
#include "game/config/CfgMgr.h"
#include "game/modes/common/FightActors.h"
#include "game/modes/endless/BattleLogic.h"
#include "game/modes/endless/BattleScene.h"
#include "game/modes/endless/UIBattleWnd.h"
#include "game/modes/endless/UIDeadWnd.h"
#include "game/persistence/DataMgr.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIService.h"

namespace app {
namespace {

class BattlePreviewDirector : public eng::Component {
 public:
  std::string Window;

  void Update() override {
    game::BattleLogic* logic = game::BattleLogic::Instance();
    game::UIService* ui = game::UIService::Instance();
    if (_done || !logic || !ui || !logic->IsLevelRunning()) return;
    _done = true;
    auto* hud = ui->GetWnd<game::UIBattleWnd>("UIBattleWnd");
    if (Window == "buff" || Window == "double") {
      logic->DoLogicPause();
      hud->ShowSelBuffPanel(game::BuffCfgUtil::GetRandomBuffItem(2), [](int, int) {});
      if (Window == "double") hud->B2SelBtn->OnClickEvent.Invoke();
    } else if (Window == "dead" || Window == "over") {
      logic->Master()->ForceDie();
      _cancelRevive = Window == "over";
    } else if (Window == "fall") {
      // Over the right edge: the fall ends the run as a player would see it.
      game::FightActors::MoveTo(logic->Master(), {14, 0.5f, 0});
      _cancelRevive = true;
    } else if (Window == "pause") {
      hud->PauseBtn->OnClickEvent.Invoke();
    } else if (Window == "weapon") {
      hud->SelWeaponBtn->OnClickEvent.Invoke();
    }
  }
  void LateUpdate() override {
    game::UIService* ui = game::UIService::Instance();
    if (!_cancelRevive || !ui || ui->CurUIStateId != game::BattleScene::C_StateDead) return;
    _cancelRevive = false;
    ui->GetWnd<game::UIDeadWnd>("UIDeadWnd")->CancelBtn->OnClickEvent.Invoke();
  }

 private:
  bool _done = false;
  bool _cancelRevive = false;
};

int RunBattlePreview(const AppOptions& o) {
  const std::string window = o.Value("--window", "hud");
  if (window != "hud" && window != "buff" && window != "double" && window != "dead" && window != "over" &&
      window != "fall" && window != "pause" && window != "weapon") {
    std::fprintf(stderr, "battle-preview: --window takes hud, buff, double, dead, over, fall, pause or weapon\n");
    return 2;
  }
  if (!StartEngine(o)) return 1;
  game::CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
  game::DataMgr::Instance()->Load();
  auto* go = eng::GameObject::Create("BattlePreview");
  eng::World::DontDestroyOnLoad(go);
  go->AddComponent<BattlePreviewDirector>()->Window = window;
  eng::SceneManager::LoadScene(game::BattleScene::C_SceneIndex);
  eng::Engine::Run(o.Frames, o.Seconds);
  StopEngine(o);
  return 0;
}

const bool S_BattlePreviewCommandRegistered = [] {
  AddCommand("battle-preview", {"--window"}, RunBattlePreview,
             "battle-preview [--window hud|buff|double|dead|over|fall|pause|weapon] [--headless --frames N --screenshot FILE]");
  return true;
}();

}  // namespace
}  // namespace app
