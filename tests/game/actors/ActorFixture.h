#pragma once
// A small fight scene for the actor tests: the tables, the HUD and effect
// services, a mode controller of our own, and actors made in code with a
// recording agent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/ActorAudio.h"
#include "game/actors/ActorMovement.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ActorSkill.h"
#include "game/actors/ModeController.h"
#include "game/actors/SkillCfg.h"
#include "game/config/CfgMgr.h"
#include "game/ui/EffectService.h"
#include "game/ui/HudService.h"
#include "support/TestEnv.h"

namespace actortest {

// The running mode as the actors see it.
class TestMode : public game::ModeController {
 public:
  eng::Ref<game::ActorRoot> MasterActor;
  std::vector<eng::Ref<game::ActorRoot>> Ducks;
  bool Running = true;
  int PveIdValue = 0, LevelValue = 0;

  void Awake() override { Publish(game::ModeKind::Chapter); }
  game::ActorRoot* Master() const override { return MasterActor.Get(); }
  bool IsLevelRunning() const override { return Running; }
  int PveId() const override { return PveIdValue; }
  int CurLevelId() const override { return LevelValue; }
};

// Stands in for a behaviour agent: records what ActorRoot tells it, pushes
// like the player and duck agents do, and may swallow damage like an agent
// whose level is not running.
class RecordingAgent : public game::ActorAgent {
 public:
  game::ActorType Kind = game::ActorType::NPC;
  bool ZeroDamage = false;
  bool PushOnHit = false;  // knock the actor back as the player and duck agents do
  int Hits = 0, Dyings = 0, Borns = 0;
  std::string BornName;
  static inline std::vector<std::string> S_order;  // "slot:event" across agents

  void Attach(game::ActorRoot* root, game::ActorType kind) {
    Kind = kind;
    root->AType = kind;
    eng::Ref<game::ActorAgent> self(this);
    switch (kind) {
      case game::ActorType::Master: root->MasterAgent = self; break;
      case game::ActorType::Boss: root->BossAgent = self; break;
      default: root->NpcAgent = self; break;
    }
  }
  void OnTakeHit(const game::ActorHit& hit, int& damage) override {
    ++Hits;
    S_order.push_back(Tag() + ":hit");
    if (ZeroDamage) damage = 0;
    if (PushOnHit) game::ActorMovement::ApplyKnockBack(GetComponent<game::ActorRoot>(), hit);
  }
  void OnBorn(const std::string& name) override {
    ++Borns;
    BornName = name;
  }
  void EnterDying() override {
    ++Dyings;
    S_order.push_back(Tag() + ":dying");
  }
  std::string Tag() const {
    switch (Kind) {
      case game::ActorType::Master: return "master";
      case game::ActorType::Boss: return "boss";
      default: return "npc";
    }
  }
};

class ActorTest : public dbtest::EngineTest {
 protected:
  TestMode* Mode = nullptr;
  game::HudService* Hud = nullptr;
  game::EffectService* Fx = nullptr;

  void SetUp() override {
    dbtest::EngineTest::SetUp();
    RecordingAgent::S_order.clear();
    game::CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
    Mode = eng::GameObject::Create("Mode")->AddComponent<TestMode>();
    // A floor, so that actors stand where they are put.
    auto* ground = eng::GameObject::Create("Ground");
    ground->SetLayer(eng::Layers::NameToLayer("Ground"));
    ground->GetTransform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<eng::BoxCollider>()->Size = {40, 1, 40};
    Fx = eng::GameObject::Create("Fx")->AddComponent<game::EffectService>();
    auto* hudGo = eng::GameObject::Create("Hud");
    hudGo->AddComponent<eng::RectTransform>();
    Hud = hudGo->AddComponent<game::HudService>();
    auto* numbers = eng::GameObject::Create("Numbers", hudGo->GetTransform());
    Hud->NumberRootRTf = eng::Ref<eng::RectTransform>(numbers->AddComponent<eng::RectTransform>());
    Hud->NPCDamageDigitTemplate = Digit("Npc");
    Hud->NPCDamageCritDigitTemplate = Digit("NpcCrit");
    Hud->PlayerDamageDigitTemplate = Digit("Player");
    Hud->PlayerDamageCritDigitTemplate = Digit("PlayerCrit");
    Hud->SuckBloodDigitTemplate = Digit("Suck");
  }

  eng::Ref<eng::GameObject> Digit(const std::string& name) {
    auto* go = eng::GameObject::Create(name, Hud->GetTransform());
    go->AddComponent<eng::RectTransform>();
    go->AddComponent<eng::Text>();
    go->SetActive(false);
    return eng::Ref<eng::GameObject>(go);
  }

  int DigitsShown(game::HudService::DigitKind k) const { return Hud->CreatedCount(k); }
  int AllDigits() const {
    int n = 0;
    for (int k = 0; k < static_cast<int>(game::HudService::DigitKind::Count); ++k)
      n += Hud->CreatedCount(static_cast<game::HudService::DigitKind>(k));
    return n;
  }

  // An actor on the "Player" layer with a body, a capsule, a source and the
  // actor parts; kind None leaves it without an agent.
  game::ActorRoot* MakeActor(game::ActorType kind, eng::Vec3 pos, RecordingAgent** agentOut = nullptr,
                             int hp = 1000) {
    auto* go = eng::GameObject::Create("Actor");
    go->SetLayer(eng::Layers::NameToLayer("Player"));
    go->GetTransform()->SetPosition(pos);
    auto* rb = go->AddComponent<eng::Rigidbody>();
    rb->Mass = 100;  // as the duck template
    rb->Drag = 2.5f;
    rb->AngularDrag = 5;
    rb->Constraints = eng::RigidbodyConstraints::FreezeRotation;
    auto* cap = go->AddComponent<eng::CapsuleCollider>();
    cap->Radius = 0.3f;
    cap->Height = 0.9f;
    cap->Center = {0, 0.45f, 0};
    auto* src = go->AddComponent<eng::AudioSource>();
    auto* root = go->AddComponent<game::ActorRoot>();
    root->CurHp = root->MaxHp = hp;
    auto* agent = go->AddComponent<RecordingAgent>();
    if (kind != game::ActorType::None) agent->Attach(root, kind);
    go->AddComponent<game::ActorSkill>();
    auto* audio = go->AddComponent<game::ActorAudio>();
    audio->Source = eng::Ref<eng::AudioSource>(src);
    if (agentOut) *agentOut = agent;
    return root;
  }
};

}  // namespace actortest
