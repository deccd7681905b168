// Skills and bullets of a busy fight: 40 ducks each testing their melee box
// in one frame while 20 bullets fly. BM_ActorFrameWork times our actor code
// only (the 40 box tests with their filtering and the landed hits, the 20
// bullets moving along their curves), before the effect and HUD services
// exist, since without frames their pools would only grow;
// BM_ActorFrameWhole then adds the services and times the whole headless
// frame around the same work (physics step, contacts, effects, HUD numbers,
// hit feel, animation), without drawing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ActorSkill.h"
#include "game/actors/Bullet.h"
#include "game/actors/SkillCfg.h"
#include "game/config/CfgMgr.h"
#include "game/ui/EffectService.h"

namespace {

using namespace eng;

std::vector<game::ActorSkill*> g_swings;
std::vector<game::Bullet*> g_bullets;

game::ActorRoot* Actor(game::ActorType kind, Vec3 pos) {
  auto* go = GameObject::Create("Actor");
  go->SetLayer(Layers::NameToLayer("Player"));
  go->GetTransform()->SetPosition(pos);
  auto* rb = go->AddComponent<Rigidbody>();
  rb->Mass = 100;
  rb->Drag = 2.5f;
  rb->Constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
  auto* cap = go->AddComponent<CapsuleCollider>();
  cap->Radius = 0.3f;
  cap->Height = 0.9f;
  cap->Center = {0, 0.45f, 0};
  auto* root = go->AddComponent<game::ActorRoot>();
  root->AType = kind;
  root->MaxHp = root->CurHp = 1000000000;  // nobody dies: every iteration costs the same
  root->CurAtk = 12;
  root->CurWeaponId = 301;
  go->AddComponent<game::ActorSkill>();
  return root;
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EngineOptions o;
  o.Headless = true;
  o.FixedFrameTime = 1.f / 40.f;
  o.HasSeed = true;
  Engine::Init(o);
  const char* assets = std::getenv("DB_ASSETS_DIR");
  Resources::SetRoot(assets ? assets : "assets");
  game::CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
  auto* cam = GameObject::Create("Main");
  cam->SetTag("MainCamera");
  cam->GetTransform()->SetPosition({0, 12, -8});
  cam->GetTransform()->SetEulerAngles({55, 0, 0});
  cam->AddComponent<Camera>();
  game::SkillCfg* table = game::SkillCfg::Ensure();
  auto* floor = GameObject::Create("Floor");
  floor->SetLayer(Layers::NameToLayer("Ground"));
  floor->GetTransform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->Size = {60, 1, 60};

  // A crowd of 40 ducks 0.9 apart swinging shovels (the widest melee box
  // that hits all): every box holds several ducks, which it turns away, and
  // the four at the front reach the player, so a few blows land each frame.
  game::ActorRoot* player = Actor(game::ActorType::Master, {0, 0, -1.1f});
  (void)player;
  for (int i = 0; i < 40; ++i) {
    Vec3 pos(static_cast<float>(i % 8) * 0.9f - 3.15f, 0, static_cast<float>(i / 8) * 0.9f);
    game::ActorRoot* duck = Actor(game::ActorType::NPC, pos);
    duck->SkinScaleFactor = 0.75f;
    duck->GetTransform()->SetRotation(math::LookRotation({0, 0, -1}));
    auto* skill = duck->SkillCtr.Get();
    game::SkillInfo info = *table->GetSkillInfoByWType(300);
    info.HitTickIdx = 0;  // the box is tested on the frame the swing starts
    info.SkillLength = 1000;
    skill->AttackSkillInfo = info;
    g_swings.push_back(skill);
  }
  // 20 bricks in the air over an empty corner, slow enough never to land.
  for (int i = 0; i < 20; ++i) {
    GameObject* go = Resources::Instantiate("Bullets/401");
    auto* b = go->GetComponent<game::Bullet>();
    Vec3 from(20 + static_cast<float>(i % 5), 1.5f, 20 + static_cast<float>(i / 5));
    b->Launch(from, {0, 0, 1}, 1e9f, 0.001f, 99, 10, from + Vec3(0, 0, 8));
    g_bullets.push_back(b);
  }
  Engine::Step();
}

void StartSwings() {
  for (game::ActorSkill* s : g_swings) s->ExeAttack(nullptr, {0, 0, -1.1f});
}

void BM_ActorFrameWork(benchmark::State& state) {
  Setup();
  long long landed = 0;
  Subscription count = game::ActorRoot::HitLandedEvent().Subscribe([&](const game::ActorHitLanded&) { ++landed; });
  for (auto _ : state) {
    StartSwings();
    for (game::ActorSkill* s : g_swings) s->Update();
    for (game::Bullet* b : g_bullets) b->Update();
    benchmark::ClobberMemory();
  }
  state.counters["hits_per_frame"] = static_cast<double>(landed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ActorFrameWork)->Unit(benchmark::kMicrosecond);

void BM_ActorFrameWhole(benchmark::State& state) {
  Setup();
  static bool services = false;
  if (!services) {
    services = true;
    Resources::Instantiate("Hud/Hud");
    GameObject::Create("Effects")->AddComponent<game::EffectService>();
    for (int i = 0; i < 80; ++i) {  // effect and number pools filled, as after a few seconds of fighting
      StartSwings();
      Engine::Step();
    }
  }
  for (auto _ : state) {
    StartSwings();
    Engine::Step();
  }
}
BENCHMARK(BM_ActorFrameWhole)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
