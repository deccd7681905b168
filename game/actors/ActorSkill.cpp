/*
 * Runs an actor's attack as a pair of timers. ExeAttack turns the skill row and the owner's attack
 * speed into a hit moment and an end moment; Update then feeds frame time to Advance, which deals
 * the hit once and later calls the stored handler. The hit is a box query that strikes actors
 * through TakeHit, a spawned Bullet that carries the blow onward, or both. ForceStop ends the
 * attack early and drops the handler. Awake must have linked Owner before ExeAttack can start
 * anything.
 */
#include "game/actors/ActorSkill.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "game/actors/ActorAudio.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/Bullet.h"
#include "game/actors/GDUtils.h"
#include "game/actors/WeaponType.h"
#include "game/ui/EffectService.h"

namespace game {

DB_REGISTER_COMPONENT(ActorSkill);

void ActorSkill::Reflect(eng::TypeInfo&) {}

// Links both ways. On an object without an ActorRoot, Owner stays empty and ExeAttack takes its
// early exit.
void ActorSkill::Awake() {
  if (auto* owner = GetComponent<ActorRoot>()) {
    Owner = eng::Ref<ActorRoot>(owner);
    owner->SkillCtr = eng::Ref<ActorSkill>(this);
  }
}

void ActorSkill::ExeAttack(OverHandler overHandler, eng::Vec3 lockPos) {
  ActorRoot* owner = Owner.Get();
  if (!AttackSkillInfo || !owner) {
    // A fighter with no skill row still has to leave its attack state, or it
    // stands frozen: the attack is over before it starts.
    if (!_loggedNoSkill) {
      _loggedNoSkill = true;
      eng::Log::Error("ActorSkill: attack without a skill on " + GetGameObject()->Name());
    }
    // Drops an attack still running together with its old handler, so only the new handler is told
    // of an end.
    ForceStop();
    if (overHandler) overHandler();
    return;
  }
  _overHandler = std::move(overHandler);
  _isRunning = true;
  _isTicked = false;
  _passedTime = 0;
  const float s = static_cast<float>(owner->AttackSpeed) / 10000.f;
  // At AttackSpeed 20000 s is 2, so a 20-frame skill lasts 20 * 0.034 / 2 = 0.34 s; the hit moment
  // shrinks alike.
  _totalTime = static_cast<float>(AttackSkillInfo->SkillLength) * C_SkillFrameTime / s;
  _tickTime = static_cast<float>(AttackSkillInfo->HitTickIdx) * C_SkillFrameTime / s;
  if (auto* ac = owner->SkinAC.Get()) {
    // The clip's speed stops at 5 while both times above use s uncapped, so past AttackSpeed 50000
    // only they keep changing.
    ac->Speed = std::min(s, 5.f);
    ac->Play("attack", 0, 0.f);
  }
  const int id = AttackSkillInfo->SkillId;
  // Skill 500 ignores lockPos and aims 1.5 units ahead of the body.
  if (id == 500) {
    eng::Vec3 fwd = owner->Forward();
    if (!eng::math::IsZero(fwd)) fwd = glm::normalize(fwd);
    eng::Vec3 base = owner->RootRb ? owner->RootRb->Position() : owner->Position();
    _lockTargetPos = base + fwd * 1.5f;
  } else {
    _lockTargetPos = lockPos;
  }
  if (auto* audio = owner->AudioCtr.Get()) {
    if (id == 600) audio->PlayOneAudio("zhuganchushou");
    else if (id == 200) audio->PlayOneShotAudio("saozhouchushou");
  }
}

void ActorSkill::ForceStop() {
  ActorRoot* owner = Owner.Get();
  if (_isRunning) {
    _overHandler = nullptr;
    _isRunning = false;
    if (owner)
      if (auto* ac = owner->SkinAC.Get()) ac->Speed = 1;
  }
  // Outside the running check, so the audio is stopped even after the skill has ended by itself.
  if (AttackSkillInfo && AttackSkillInfo->SkillId == 600 && owner)
    if (auto* audio = owner->AudioCtr.Get()) audio->Stop();
}

void ActorSkill::Update() { Advance(eng::Time::DeltaTime()); }

void ActorSkill::Advance(float dt) {
  if (!_isRunning) return;
  _passedTime += dt;
  // Tested before the end, so one long frame that passes both times still deals the hit first.
  if (_passedTime >= _tickTime && !_isTicked) {
    if (AttackSkillInfo->HitBoxInfo.Has()) TickHitBox();
    if (AttackSkillInfo->BulletInfo.Has()) TickLaunchBullet();
    _isTicked = true;
  }
  // Running is checked again because the hit's calls may have led to ForceStop, after which no
  // handler may be called.
  if (_isRunning && _passedTime >= _totalTime) {
    _isRunning = false;
    if (ActorRoot* owner = Owner.Get())
      if (auto* ac = owner->SkinAC.Get()) ac->Speed = 1;
    // Moved out and cleared before the call, so a handler that starts the next attack can store a
    // new one without it being wiped here.
    if (auto h = std::move(_overHandler)) {
      _overHandler = nullptr;
      h();
    }
  }
}

// A null on either side means no hit, so TickHitBox can pass GetComponent's result unchecked. The
// duck rule is one-way: the boss may hit a duck.
bool ActorSkill::CanMeleeHit(const ActorRoot* attacker, const ActorRoot* target) {
  if (!attacker || !target || attacker == target) return false;
  if (target->AType == attacker->AType) return false;
  if (attacker->AType == ActorType::NPC && target->AType == ActorType::Boss) return false;
  return true;
}

// Skills without a case, 400 and 500 among them, stay silent.
void ActorSkill::PlayHitConfirmSound(ActorRoot* attacker, int skillId) {
  ActorAudio* audio = attacker->AudioCtr.Get();
  if (!audio) return;
  switch (skillId) {
    case 100: audio->PlayOneShotAudio("quantou" + std::to_string(eng::Random::CosmeticRange(1, 3))); break;
    case 200: audio->PlayOneShotAudio("saozhou"); break;
    case 300: audio->PlayOneShotAudio("tiechan"); break;
    case 600: audio->PlayOneShotAudio("zhugan"); break;
    case 700: audio->PlayOneShotAudio("701_HitOk"); break;
    default: break;
  }
}

void ActorSkill::TickHitBox() {
  ActorRoot* owner = Owner.Get();
  if (!owner) return;
  const HitBoxInfo& box = AttackSkillInfo->HitBoxInfo;
  if (!box.Has()) return;
  const int skillId = AttackSkillInfo->SkillId;
  const float k = owner->SkinScaleFactor;
  eng::Transform* tf = owner->GetTransform();
  // The offset follows the owner's axes and grows with its skin: z 1 at scale 1.5 puts the centre
  // 1.5 units ahead.
  const eng::Vec3 c = tf->Position() +
                      (tf->Forward() * box.PosOffset.z + tf->Right() * box.PosOffset.x + tf->Up() * box.PosOffset.y) * k;
  const eng::Vec3 half = box.BoxSize * 0.5f * k;
  // The identity rotation keeps the box aligned to the world: turning the owner moves the centre
  // but not the sides.
  auto hits = eng::Physics::OverlapBox(c, half, eng::Quat(1, 0, 0, 0), static_cast<uint32_t>(eng::Layers::Mask("Player")));
  const bool singleTarget = skillId == 100 || skillId == 200 || skillId == 400 || skillId == 500;
  bool any = false;
  for (eng::Collider* col : hits) {
    auto* target = col->GetGameObject()->GetComponent<ActorRoot>();
    if (!CanMeleeHit(owner, target)) continue;
    any = true;
    const eng::Vec3 point = col->ClosestPoint(c);
    if (auto* fx = EffectService::Instance()) fx->PlayFX("Hit" + std::to_string(skillId), point, 0.4f, 1);
    ActorHit hit = GDUtils::MakeHit(GDUtils::BlowOf(*owner), *target, point, target->Position() - owner->Position());
    hit.PanSound = owner->CurWeaponId == static_cast<int>(WeaponType::BambooSpear) ? "701_BeHit" : "701_Defend";
    target->TakeHit(hit);
    // These skills stop at the first accepted collider in query order; nothing here sorts by
    // distance.
    if (singleTarget) {
      PlayHitConfirmSound(owner, skillId);
      owner->OnHitOther();
      return;
    }
  }
  // One sound and one life-steal roll for the whole swing, however many actors were struck.
  if (any) {
    PlayHitConfirmSound(owner, skillId);
    owner->OnHitOther();
  }
}

void ActorSkill::TickLaunchBullet() {
  ActorRoot* owner = Owner.Get();
  // Spawn has already copied the attack values; both launch methods ignore the CurAtk passed
  // below.
  Bullet* b = owner ? Bullet::Spawn(owner, *AttackSkillInfo) : nullptr;
  if (!b) return;
  const HitBulletInfo& info = AttackSkillInfo->BulletInfo;
  const eng::Vec3 start = Bullet::LaunchPoint(owner);
  if (AttackSkillInfo->SkillId == 500)
    b->PhyLaunch(start, owner->Forward(), info.BulletLifeTime, info.BulletSpeed, owner->PId, owner->CurAtk,
                 _lockTargetPos);
  else
    b->Launch(start, owner->Forward(), info.BulletLifeTime, info.BulletSpeed, owner->PId, owner->CurAtk,
              _lockTargetPos);
}

}  // namespace game
