/*
 * Drives an actor frame by frame through stun, death and, for the duck, a small phase machine that
 * chases and strikes the player. Awake claims the ActorRoot on the same object, and the other
 * methods reach skill, HUD, audio and animator through that Owner. OnTakeHit and EnterDying only
 * set flags and timers; Update counts them down, with dying ahead of stun and stun ahead of Think.
 * A duck therefore decides nothing while it reels or dies, and leaves a stun through OnRecovered,
 * which puts it back in Idle.
 */
#include "app/lab/LabAgents.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/ActorAudio.h"
#include "game/actors/ActorHud.h"
#include "game/actors/ActorMovement.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ActorSkill.h"
#include "game/actors/ModeController.h"

namespace app {

namespace {
// Height is ignored, so a difference of (3, 5, 4) measures 5.
float GroundDistance(eng::Vec3 a, eng::Vec3 b) {
  eng::Vec3 d = b - a;
  d.y = 0;
  return glm::length(d);
}
}  // namespace

// The ActorRoot must already be on the object: without it Owner stays empty, and Update and
// PlayState return at once.
void LabActorAgent::Claim(game::ActorType kind) {
  auto* owner = GetComponent<game::ActorRoot>();
  if (!owner) return;
  Owner = eng::Ref<game::ActorRoot>(owner);
  owner->AType = kind;
  eng::Ref<game::ActorAgent> self(this);
  if (kind == game::ActorType::Master) owner->MasterAgent = self;
  else owner->NpcAgent = self;
}

void LabActorAgent::PlayState(const std::string& state, bool restart) {
  game::ActorRoot* owner = Owner.Get();
  if (!owner) return;
  if (auto* ac = owner->SkinAC.Get()) {
    // The form with explicit zeros is for hit, dying and spawn clips, which must begin at their
    // start even when repeated. The plain form is also used for "move", requested again on each
    // frame of walking.
    if (restart) ac->Play(state, 0, 0.f);
    else ac->Play(state);
  }
}

// damage is the caller's own variable: zeroing it cancels the blow while a level isn't running.
// With no current mode, hits count as usual.
void LabActorAgent::OnTakeHit(const game::ActorHit& hit, int& damage) {
  auto* mode = game::ModeController::Current();
  if (mode && !mode->IsLevelRunning()) {
    damage = 0;
    return;
  }
  // An actor already reeling takes the damage but no new push.
  if (_inHit) return;
  game::ActorMovement::ApplyKnockBack(Owner.Get(), hit);
  _inHit = true;
  _hitTime = 0;
  // A swing cut off here need not report its end: recovery sends the duck to Idle, so it never
  // waits in Attack for _swingOver.
  if (auto* skill = Owner ? Owner->SkillCtr.Get() : nullptr) skill->ForceStop();
  PlayState(hit.BehitAniName, true);
}

void LabActorAgent::EnterDying() {
  _dying = true;
  _dieLeft = C_DyingTime;
  if (auto* skill = Owner ? Owner->SkillCtr.Get() : nullptr) skill->ForceStop();
  if (auto* hud = Owner ? Owner->HudCtr.Get() : nullptr) hud->CloseAll();
  PlayState("dying", true);
}

void LabActorAgent::Update() {
  game::ActorRoot* owner = Owner.Get();
  if (!owner) return;
  const float dt = eng::Time::DeltaTime();
  if (_dying) {
    _dieLeft -= dt;
    if (_dieLeft <= 0 && !_deathTold) {
      // Set before the handler runs, so the death is reported once although Update keeps coming
      // through here.
      _deathTold = true;
      if (auto h = owner->DieHandler) h(owner);
    }
    return;
  }
  if (_inHit) {
    _hitTime += dt;
    eng::Rigidbody* rb = owner->RootRb.Get();
    const bool atRest = !rb || eng::math::IsZero(rb->Velocity());
    // Rest is believed only after more than one fixed step, since the body may not have started
    // moving when the push was just given. An actor without a rigidbody counts as at rest and
    // recovers after that same short wait.
    if ((atRest && _hitTime > eng::Time::FixedDeltaTime()) || _hitTime > C_MaxHitTime) {
      _inHit = false;
      PlayState("idle");
      OnRecovered();
    }
    return;
  }
  Think(dt);
}

void LabPlayerAgent::Awake() { Claim(game::ActorType::Master); }

void LabPlayerAgent::OnBorn(const std::string& name) {
  if (auto* hud = Owner ? Owner->HudCtr.Get() : nullptr) {
    hud->ShowName(name);
    hud->ShowHp();
  }
}

void LabPlayerAgent::EnterDying() {
  LabActorAgent::EnterDying();
  if (auto* audio = Owner ? Owner->AudioCtr.Get() : nullptr) audio->PlayOneShotAudio("dead");
}

// While a skill runs the call leaves position and animation alone, so walking input can't replace
// the attack clip.
void LabPlayerAgent::Walk(eng::Vec3 dir) {
  game::ActorRoot* owner = Owner.Get();
  if (!owner || !CanAct()) return;
  if (owner->SkillCtr && owner->SkillCtr->IsRunning()) return;
  if (eng::math::IsZero(dir)) {
    PlayState("idle");
    return;
  }
  game::ActorMovement::MoveStep(owner, dir);
  PlayState("move");
}

void LabDuckAgent::Awake() { Claim(game::ActorType::NPC); }

void LabDuckAgent::OnBorn(const std::string&) {
  Enter(Phase::Born);
  if (auto* hud = Owner ? Owner->HudCtr.Get() : nullptr) {
    hud->ShowHp();
    hud->ShowPosCursor();
  }
}

// WillDieHandler is told as dying begins; DieHandler follows from Update once C_DyingTime has run
// out.
void LabDuckAgent::EnterDying() {
  if (auto* owner = Owner.Get())
    if (auto h = owner->WillDieHandler) h(owner);
  LabActorAgent::EnterDying();
}

void LabDuckAgent::Enter(Phase p) {
  _phase = p;
  // Each phase change stops the body, so chase speed doesn't carry the duck on through its
  // wind-up.
  if (auto* rb = Owner ? Owner->RootRb.Get() : nullptr) rb->SetVelocity(eng::Vec3(0));
  switch (p) {
    case Phase::Born: _timer = 2; PlayState("spawn", true); break;
    case Phase::Idle: _timer = eng::Random::Range(0.5f, 2.f); PlayState("idle"); break;
    case Phase::Chase: PlayState("move"); break;
    case Phase::PreAttack:
      _timer = Owner && Owner->CurWeaponId == 701 ? eng::Random::Range(1.f, 2.f) : eng::Random::Range(0.5f, 0.8f);
      PlayState("idle");
      break;
    case Phase::Attack: _swingOver = false; break;
  }
}

void LabDuckAgent::Think(float dt) {
  game::ActorRoot* owner = Owner.Get();
  auto* mode = game::ModeController::Current();
  game::ActorRoot* player = mode ? mode->Master() : nullptr;
  if (!owner) return;
  // With nobody to fight, a chasing or winding-up duck drops to Idle, while a spawn or swing keeps
  // its phase. The timer is held at 1, so an idle duck waits a further second after the fight
  // resumes before it chases.
  if (!player || player->IsDying || !mode->IsLevelRunning()) {
    if (_phase != Phase::Idle && _phase != Phase::Born && _phase != Phase::Attack) Enter(Phase::Idle);
    _timer = 1;
    return;
  }
  eng::Vec3 to = player->Position() - owner->Position();
  to.y = 0;
  switch (_phase) {
    case Phase::Born:
    case Phase::Idle:
      _timer -= dt;
      if (_timer <= 0) Enter(Phase::Chase);
      break;
    case Phase::Chase:
      if (GroundDistance(owner->Position(), player->Position()) < owner->CurAttackDis) {
        Enter(Phase::PreAttack);
        break;
      }
      // Normalizing a zero vector would give NaN, hence the test for a duck standing exactly on
      // the player.
      game::ActorMovement::MoveStep(owner, eng::math::IsZero(to) ? eng::Vec3(0) : glm::normalize(to));
      PlayState("move");
      break;
    case Phase::PreAttack:
      game::ActorMovement::TurnStep(owner, to);
      _timer -= dt;
      if (_timer <= 0) {
        // Enter clears _swingOver, so it must come before ExeAttack: a callback fired during that
        // call would otherwise be wiped and the duck would stay in Attack. With no skill component
        // the swing counts as over at once.
        Enter(Phase::Attack);
        if (auto* skill = owner->SkillCtr.Get()) skill->ExeAttack([this] { _swingOver = true; }, player->Position());
        else _swingOver = true;
      }
      break;
    case Phase::Attack:
      if (_swingOver) Enter(Phase::Idle);
      break;
  }
}

}  // namespace app
