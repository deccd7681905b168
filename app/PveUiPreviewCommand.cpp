// `duckbrawl pve-ui-preview --show WHAT`: the chapter windows and stage over a
// small arena, filled with sample values. WHAT is hud (mid-wave counters, a
// wave tip and the weapon pointer), buff (the three-buff offer with the
// tables' longest texts), mult (the double choice of its second row), caught
// (the death stage), dead (the waiting pose under the revive offer), relive
// (the revival moment after it), won, lost, pause or intro.
// Headless: --frames N --screenshot FILE (the death stage needs about 50
// frames for caught, 130 for dead and 112 for relive).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ModeController.h"
#include "game/config/BuffCfgCategory.h"
#include "game/config/CfgMgr.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/modes/chapter/PveDieStageCtr.h"
#include "game/modes/chapter/PveIntroCtr.h"
#include "game/modes/chapter/PveOverParam.h"
#include "game/modes/chapter/UIPveOverWnd.h"
#include "game/modes/chapter/UIPveMainWnd.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIService.h"

namespace app {
namespace {

using namespace eng;

const char* const C_Shows[] = {"hud", "buff", "mult", "caught", "dead", "relive", "won", "lost", "pause", "intro"};

// The offer a player can be shown with the longest texts: the row with the
// longest description of each kind, the three longest kinds.
std::vector<game::BuffCfgEntry> LongestOffer() {
  std::vector<game::BuffCfgEntry> best;
  const auto* table = game::CfgMgr::GetInstance()->GetCategory<game::BuffCfgCategory>();
  if (!table) return best;
  for (const game::BuffCfgEntry& row : table->GetAll()) {
    auto same = std::find_if(best.begin(), best.end(), [&](const auto& b) { return b.BType == row.BType; });
    if (same == best.end()) best.push_back(row);
    else if (row.Desc.size() > same->Desc.size() || (row.Desc.size() == same->Desc.size() && row.BIntValue > same->BIntValue))
      *same = row;
  }
  std::stable_sort(best.begin(), best.end(), [](const auto& a, const auto& b) { return a.Desc.size() > b.Desc.size(); });
  if (best.size() > 3) best.resize(3);
  return best;
}

// The preview's stand-in for the chapter controller: the stage's pictures
// show its player.
class PreviewMode : public game::ModeController {
 public:
  game::ActorRoot* Player = nullptr;
  void Awake() override { Publish(game::ModeKind::Chapter); }
  game::ActorRoot* Master() const override { return Player; }
  bool IsLevelRunning() const override { return false; }
};

void MakeArena() {
  auto* camGo = GameObject::Create("Camera");
  camGo->SetTag("MainCamera");
  camGo->GetTransform()->SetPosition({0, 11, -9});
  camGo->GetTransform()->SetEulerAngles({52, 0, 0});
  auto* cam = camGo->AddComponent<Camera>();
  cam->FieldOfView = 50;
  cam->BackgroundColor = Color(0.55f, 0.78f, 0.95f, 1);
  auto* sun = GameObject::Create("Sun");
  sun->GetTransform()->SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>()->ShadowDistance = 20;
  auto* ground = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
  ground->Mesh = "box";
  ground->Size = Vec3(24, 0.1f, 30);
  ground->Offset = Vec3(0, -0.05f, 0);
  ground->Color = Color(0.62f, 0.6f, 0.55f, 1);
  const Vec3 at[] = {{0, 0, -1}, {-3, 0, 2}, {2.5f, 0, 3}, {-1, 0, 5}, {3.5f, 0, -0.5f}};
  for (int i = 0; i < 5; ++i) {
    auto* go = GameObject::Create(i == 0 ? "Player" : "Duck" + std::to_string(i));
    go->GetTransform()->SetPosition(at[i]);
    go->GetTransform()->SetEulerAngles({0, 180.f + 25.f * i, 0});
    auto* actor = go->AddComponent<game::ActorRoot>();
    actor->AType = i == 0 ? game::ActorType::Master : game::ActorType::NPC;
    actor->SwitchSkin(i == 0 ? 101 : i, i != 0, 1);
    if (i == 0) GameObject::Create("PreviewMode")->AddComponent<PreviewMode>()->Player = actor;
  }
}

int RunPveUiPreview(const AppOptions& o) {
  std::string show = o.Value("--show", "hud");
  bool known = false;
  for (const char* s : C_Shows) known = known || show == s;
  if (!known) {
    std::fprintf(stderr, "--show takes hud, buff, mult, caught, dead, relive, won, lost, pause or intro, not '%s'\n",
                 show.c_str());
    return 2;
  }
  if (!StartEngine(o)) return 1;
  Application::SetTargetFrameRate(40);
  game::CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);  // the result's analytics read the tables
  MakeArena();

  GameObject* uiGo = Resources::Instantiate("PveUI/PveUIRoot");
  GameObject* stageGo = Resources::Instantiate("PveStage/PveDieStage");
  GameObject* introGo = Resources::Instantiate("PveStage/PveIntro");
  auto* ui = uiGo ? uiGo->GetComponent<game::UIService>() : nullptr;
  auto* stage = stageGo ? stageGo->GetComponent<game::PveDieStageCtr>() : nullptr;
  auto* intro = introGo ? introGo->GetComponent<game::PveIntroCtr>() : nullptr;
  if (!ui || !stage || !intro) {
    std::fprintf(stderr, "pve-ui-preview: the chapter UI or stage templates are missing\n");
    StopEngine(o);
    return 1;
  }
  Event<> die, relive, over;
  stage->Init(die, relive, over, ui);

  game::PveOverParam result;
  result.TotalLevelCnt = 5;
  result.PveId = 101;
  if (show == "won") {
    result.IsFinished = true;
    result.OverLevelIdx = 5;
    result.RewardCoinCnt = 180;
    result.ExtGotCoinCnt = 24;
  } else {
    result.OverLevelIdx = 3;
    result.RewardCoinCnt = 60;
    result.ExtGotCoinCnt = 12;
  }

  if (auto* overWnd = ui->GetWnd<game::UIPveOverWnd>(game::UIPveOverWnd::C_WndName)) overWnd->SetResult(result);
  if (show == "won" || show == "lost") {
    ui->ShowState(1);
  } else if (show == "pause") {
    ui->ShowState(4);
  } else {
    ui->ShowState(0);
    auto* hud = ui->GetWnd<game::UIPveMainWnd>("UIPveMainWnd");
    if (hud) {
      hud->UpdateLevelInfo(2, 5);
      hud->UpdateRemainInfo(7, 12);
      if (show == "hud") {
        hud->ShowBeginTipPanel("第 <Color=White>2</Color> 波", "剩 <Color=White>4</Color> 波");
        hud->OnShowUseRecommendWeaponGuide();
      }
      if (show == "buff" || show == "mult")
        hud->ShowSelBuffPanel(LongestOffer(), nullptr);
      if (show == "mult" && hud->B2SelBtn) hud->B2SelBtn->OnClickEvent.Invoke();
    }
    if (show == "caught" || show == "dead" || show == "relive") die.Invoke();
    // Revived once the waiting pose is up (eyes 1 s, caught 1.6 s).
    if (show == "relive") game::DelayCallUtil::DelayCall(2.7f, [&relive] { relive.Invoke(); }, true);
    if (show == "intro") intro->PlayIntro();
  }

  Engine::Run(o.Frames, o.Seconds);
  StopEngine(o);
  return 0;
}

[[maybe_unused]] const bool S_PveUiPreviewCommandRegistered = [] {
  AddCommand("pve-ui-preview", {"--show"}, RunPveUiPreview,
             "pve-ui-preview [--show hud|buff|mult|caught|dead|relive|won|lost|pause|intro] [--headless --frames N --screenshot FILE]");
  return true;
}();

}  // namespace
}  // namespace app
