/*
 * Builds a fresh scene for each test and steps it in game time. SetUp loads the config, then makes
 * the mode, the floor and the effect service; the Make methods add fighters to that. MakePlayer
 * and MakeBoss also register their actor with the mode, whose Update passes the stick on and whose
 * Master and Boss hand the pair to game code that asks. The pointers returned belong to the world
 * and are dead once a test resets it.
 */
#pragma once
// A small fight for the behaviour tests: a floor, a mode controller of our
// own that feeds the player the stick each frame, and the player, ducks, the
// boss and plain targets made in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/ActorAudio.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ActorSkill.h"
#include "game/actors/ModeController.h"
#include "game/actors/SkillCfg.h"
#include "game/behaviour/BossAgent.h"
#include "game/config/CfgMgr.h"
#include "game/behaviour/MasterAgent.h"
#include "game/behaviour/NpcAgent.h"
#include "game/ui/EffectService.h"
#include "support/TestEnv.h"

namespace behtest {

// Takes the place of a fight controller: Awake publishes it as the chapter mode, and Master and
// Boss return null until an actor is registered and again after it is destroyed.
class TestMode : public game::ModeController {
 public:
  eng::Ref<game::ActorRoot> MasterActor;
  eng::Ref<game::ActorRoot> BossActor;
  bool Running = true;
  int PveIdValue = 0;
  eng::Vec3 Stick{0};  // fed to the player every frame, as the fight controllers do
  int ToMove = 0, ToIdle = 0;

  void Awake() override { Publish(game::ModeKind::Chapter); }
  void Update() override {
    // Both checks matter: there may be no player yet, and the cast gives null for an actor whose
    // agent is not a MasterAgent.
    if (auto* m = MasterActor.Get())
      if (auto* a = dynamic_cast<game::MasterAgent*>(m->MasterAgent.Get())) a->RecvJoystickInput(Stick);
  }
  game::ActorRoot* Master() const override { return MasterActor.Get(); }
  game::ActorRoot* Boss() const override { return BossActor.Get(); }
  bool IsLevelRunning() const override { return Running; }
  int PveId() const override { return PveIdValue; }
  void CtrCMToMove() override { ++ToMove; }
  void CtrCMToIdle() override { ++ToIdle; }
};

// Error lines logged while it lives.
class LogCapture {
 public:
  LogCapture() {
    // The sink holds this object's address, so the destructor must remove it before Errors goes
    // away.
    _id = eng::Log::AddSink([this](const eng::LogLine& line) {
      if (line.Level == eng::LogLevel::Error) Errors.push_back(line.Text);
    });
  }
  ~LogCapture() { eng::Log::RemoveSink(_id); }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& e : Errors) n += e.find(text) != std::string::npos;
    return n;
  }
  std::vector<std::string> Errors;

 private:
  int _id = 0;
};

class BehaviourTest : public dbtest::EngineTest {
 protected:
  TestMode* Mode = nullptr;

  // Tests that loop over cases call this again by hand after ResetWorld, so it must build the
  // whole scene from nothing each time.
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    game::CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
    Mode = eng::GameObject::Create("Mode")->AddComponent<TestMode>();
    auto* ground = eng::GameObject::Create("Ground");
    ground->SetLayer(eng::Layers::NameToLayer("Ground"));
    // Centred at -0.5 and 1 high, the floor has its top at y = 0, the height the actors are placed
    // at.
    ground->GetTransform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<eng::BoxCollider>()->Size = {80, 1, 80};
    eng::GameObject::Create("Fx")->AddComponent<game::EffectService>();
  }

  // The body, collider, sound and skill every fighter has; the agent T claims it.
  template <class T>
  game::ActorRoot* MakeActor(const std::string& name, eng::Vec3 pos) {
    auto* go = eng::GameObject::Create(name);
    go->SetLayer(eng::Layers::NameToLayer("Player"));
    go->GetTransform()->SetPosition(pos);
    auto* rb = go->AddComponent<eng::Rigidbody>();
    rb->Mass = 100;
    rb->Drag = 2.5f;
    // Leaves only the turn about Y free, so blows cannot tip the body over.
    rb->Constraints = eng::RigidbodyConstraints::FreezeRotationX | eng::RigidbodyConstraints::FreezeRotationZ;
    auto* cap = go->AddComponent<eng::CapsuleCollider>();
    cap->Radius = 0.3f;
    cap->Height = 0.9f;
    // Half the height, which puts the foot of the capsule at the actor's origin.
    cap->Center = {0, 0.45f, 0};
    auto* src = go->AddComponent<eng::AudioSource>();
    auto* root = go->AddComponent<game::ActorRoot>();
    // The agent goes on after the ActorRoot it claims; void leaves the actor without one.
    if constexpr (!std::is_same_v<T, void>) go->AddComponent<T>();
    go->AddComponent<game::ActorSkill>();
    go->AddComponent<game::ActorAudio>()->Source = eng::Ref<eng::AudioSource>(src);
    root->CurHp = root->MaxHp = 1000;
    return root;
  }

  static void GiveSkill(game::ActorRoot* a, int weaponId) {
    a->CurWeaponId = weaponId;
    // Integer division drops the last two digits: 101 gives 100 and 701 gives 700.
    a->SkillCtr->AttackSkillInfo = game::SkillCfg::Ensure()->GetSkillInfoByWType(weaponId / 100 * 100);
  }

  game::ActorRoot* MakePlayer(eng::Vec3 pos = {0, 0, 0}, int weaponId = 101) {
    game::ActorRoot* p = MakeActor<game::MasterAgent>("Player", pos);
    p->MoveSpeed = 50000;
    p->TurnSpeed = 30;
    p->CurAttackDis = 1.2f;
    GiveSkill(p, weaponId);
    Mode->MasterActor = eng::Ref<game::ActorRoot>(p);
    return p;
  }

  game::ActorRoot* MakeDuck(eng::Vec3 pos, int weaponId = 101) {
    game::ActorRoot* d = MakeActor<game::NpcAgent>("Duck", pos);
    d->MoveSpeed = 30000;
    d->TurnSpeed = 100000;
    d->CurAttackDis = 0.8f;
    d->SkinScaleFactor = 0.75f;
    GiveSkill(d, weaponId);
    return d;
  }

  // Something to strike that stands still: a duck without a mind.
  game::ActorRoot* MakeTarget(eng::Vec3 pos) {
    game::ActorRoot* t = MakeActor<void>("Target", pos);
    // No agent is there to claim the actor, so the type is set by hand.
    t->AType = game::ActorType::NPC;
    return t;
  }

  game::ActorRoot* MakeBoss(eng::Vec3 pos) {
    game::ActorRoot* b = MakeActor<game::BossAgent>("Boss", pos);
    b->CurWeaponId = 701;
    b->MoveSpeed = 40000;
    b->TurnSpeed = 100000;
    b->CurAtk = 30;
    b->PunchForceXZ = 300;
    b->PunchForceY = 50;
    auto* agent = BossOf(b);
    if (auto info = game::SkillCfg::Ensure()->GetSkillInfoByWType(700)) {
      agent->ShortDistSkillInfo = *info;
      agent->ShortDistSkillInfo.SkillCastDis = 1.2f;
    }
    agent->LongDistSkillInfo.SkillId = 400;
    agent->LongDistSkillInfo.SkillLength = 15;
    agent->LongDistSkillInfo.HitTickIdx = 8;
    agent->LongDistSkillInfo.SkillCastDis = 8;
    // The floor ends at z = -40, so a lower limit of -100 lies well beyond it.
    agent->ChaseZRang = -100;  // the whole floor is its ground unless a test says otherwise
    Mode->BossActor = eng::Ref<game::ActorRoot>(b);
    return b;
  }

  // The casts here are unchecked: pass only an actor built with the matching agent.
  static game::MasterAgent* MasterOf(game::ActorRoot* a) {
    return static_cast<game::MasterAgent*>(a->MasterAgent.Get());
  }
  static game::NpcAgent* NpcOf(game::ActorRoot* a) { return static_cast<game::NpcAgent*>(a->NpcAgent.Get()); }
  static game::BossAgent* BossOf(game::ActorRoot* a) { return static_cast<game::BossAgent*>(a->BossAgent.Get()); }

  // A blow like a swing's: from `from` toward the target.
  static bool Hit(game::ActorRoot* target, eng::Vec3 from, int damage = 10, float xz = 400, float y = 100) {
    // The push runs from `from` to the target, and the result tells whether the blow landed.
    return target->TakeHit({target->Position(), target->Position() - from, xz, y, damage, false, "behit2",
                           game::ActorType::NPC});
  }

  // Seconds of game time, in whole frames (frames a hit-stop holds still
  // do not count).
  static void StepSeconds(float s) {
    const int frames = static_cast<int>(s / dbtest::C_FrameTime + 0.5f);
    // Waits on the clock rather than counting frames. With 0.025 s frames, 2 s is 80 frames; the
    // small margin keeps a rounding error in the summed time from costing an 81st.
    const double until = eng::Time::TimeSinceStart() + frames * static_cast<double>(dbtest::C_FrameTime) - 1e-4;
    while (eng::Time::TimeSinceStart() < until) dbtest::StepFrames(1);
  }
};

}  // namespace behtest
