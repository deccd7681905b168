// `duckbrawl hud-preview`: the actor HUD in a small arena: the player with
// its name bar, bar and speech bubble, a row of ducks with enemy bars taking
// blows (numbers, hit effects, white flash, hit-stop and camera shake, one
// critical in four, the first duck healing back), and a duck beyond the
// right edge shown by its cursor. Headless: --frames N --screenshot FILE.
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/actors/ActorHud.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/HitPresentation.h"
#include "game/ui/EffectService.h"

namespace app {
namespace {

using namespace eng;

game::ActorRoot* MakeActor(const std::string& name, game::ActorType type, Vec3 at, int skin) {
  auto* go = GameObject::Create(name);
  go->GetTransform()->SetPosition(at);
  go->GetTransform()->SetEulerAngles({0, 180, 0});  // facing the camera
  auto* actor = go->AddComponent<game::ActorRoot>();
  actor->AType = type;
  go->AddComponent<game::ActorHud>();
  bool duck = type == game::ActorType::NPC;
  actor->SwitchSkin(duck ? skin : 101, duck, duck ? 1 : skin);
  actor->MaxHp = actor->CurHp = duck ? 300 : 1200;
  return actor;
}

// Lands a blow on the next duck every few frames.
class HudPreviewDirector : public Component {
 public:
  std::vector<Ref<game::ActorRoot>> Ducks;
  int Frame = 0;
  int Blow = 0;
  void Update() override {
    if (++Frame % 9 != 0 || Ducks.empty()) return;
    game::ActorRoot* d = Ducks[static_cast<size_t>(Blow) % Ducks.size()].Get();
    ++Blow;
    if (!d || d->IsDying) return;
    if (d == Ducks[0].Get() && d->CurHp < d->MaxHp / 2) {
      d->OnHealHp(d->MaxHp / 3);
      return;
    }
    bool crit = Blow % 4 == 0;
    Vec3 p = d->Position() + Vec3(0, 0.6f, 0);
    if (auto* fx = game::EffectService::Instance()) fx->PlayFX(crit ? "Hit700" : "Hit100", p, 0.4f, 1);
    d->TakeHit({p, Vec3(0, 0, 1), 0, 0, crit ? 70 : 25 + Blow % 3 * 5, crit, "", game::ActorType::Master});
  }
  void Awake() override { Hits.Subscribe(this); }
  game::HitPresentation Hits;
};

int RunHudPreview(const AppOptions& o) {
  if (!StartEngine(o)) return 1;
  Application::SetTargetFrameRate(40);

  auto* camGo = GameObject::Create("Camera");
  camGo->SetTag("MainCamera");
  camGo->GetTransform()->SetPosition({0, 9, -8.5f});
  camGo->GetTransform()->SetEulerAngles({48, 0, 0});
  auto* cam = camGo->AddComponent<Camera>();
  cam->FieldOfView = 45;
  cam->BackgroundColor = Color(0.55f, 0.78f, 0.95f, 1);
  auto* sun = GameObject::Create("Sun");
  sun->GetTransform()->SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>()->ShadowDistance = 16;
  auto* ground = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
  ground->Mesh = "box";
  ground->Size = Vec3(30, 0.1f, 30);
  ground->Offset = Vec3(0, -0.05f, 0);
  ground->Color = Color(0.56f, 0.8f, 0.42f, 1);
  GameObject::Create("Effects")->AddComponent<game::EffectService>();
  Resources::Instantiate("Hud/Hud");

  game::ActorRoot* player = MakeActor("Player", game::ActorType::Master, {0, 0, -2.2f}, 1);
  if (auto* hud = player->HudCtr.Get()) {
    hud->ShowName("鸭鸭斗士");
    hud->ShowHp();
    hud->SyncHpProgress(0.72f);
    hud->ShowDialog("松开摇杆就能攻击!");
  }
  auto* director = camGo->AddComponent<HudPreviewDirector>();
  const float xs[] = {-2.4f, -0.8f, 0.8f, 2.4f};
  for (int i = 0; i < 4; ++i) {
    game::ActorRoot* d = MakeActor("Duck" + std::to_string(i), game::ActorType::NPC, {xs[i], 0, 1.2f}, i + 1);
    if (auto* hud = d->HudCtr.Get()) hud->ShowHp();
    director->Ducks.emplace_back(d);
  }
  game::ActorRoot* away = MakeActor("Away", game::ActorType::NPC, {14, 0, 2}, 5);
  if (auto* hud = away->HudCtr.Get()) hud->ShowPosCursor();

  Engine::Run(o.Frames, o.Seconds);
  StopEngine(o);
  return 0;
}

[[maybe_unused]] const bool S_HudPreviewCommandRegistered = [] {
  AddCommand("hud-preview", {}, RunHudPreview, "hud-preview [--headless --frames N --screenshot FILE]");
  return true;
}();

}  // namespace
}  // namespace app
