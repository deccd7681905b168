/*
 * Carries a shooter's attack from launch to impact. Spawn builds the bullet from its template and
 * copies the shooter's values; the caller then picks Launch, after which Update places it on a
 * curve, or PhyLaunch, after which the physics body moves it. A trigger touch strikes one target,
 * while a collision bursts and strikes those within the blast radius. Both build the blow from the
 * copied values and hand it to TakeHit. _over marks a spent bullet, so later callbacks do not end
 * it twice.
 */
#include "game/actors/Bullet.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/GDUtils.h"
#include "game/actors/SkillInfo.h"
#include "game/actors/WeaponType.h"
#include "game/ui/AudioService.h"
#include "game/ui/EffectService.h"

namespace game {

DB_REGISTER_COMPONENT(Bullet);

// Spawn overwrites the bullet id and both forces, so of these four only IsOverWithTrigger keeps
// its template value on a spawned bullet.
void Bullet::Reflect(eng::TypeInfo& t) {
  t.Field("BindBulletId", &Bullet::BindBulletId)
      .Field("IsOverWithTrigger", &Bullet::IsOverWithTrigger)
      .Field("PunchBackXZForce", &Bullet::PunchBackXZForce)
      .Field("PunchBackYForce", &Bullet::PunchBackYForce);
}

void Bullet::Awake() {
  _cachedTf = eng::Ref<eng::Transform>(GetTransform());
  _cachedRb = eng::Ref<eng::Rigidbody>(GetComponent<eng::Rigidbody>());
}

Bullet* Bullet::Spawn(ActorRoot* shooter, const SkillInfo& skill) {
  const HitBulletInfo& info = skill.BulletInfo;
  if (!shooter || !info.Has()) return nullptr;
  const std::string path = "Bullets/" + std::to_string(info.BulletId);
  if (!eng::Resources::LoadTemplate(path)) return nullptr;
  eng::GameObject* go = eng::Resources::Instantiate(path);
  Bullet* b = go ? go->GetComponent<Bullet>() : nullptr;
  if (!b) {
    // A template without a Bullet component must not leave its instance behind in the world.
    if (go) eng::World::Destroy(go);
    return nullptr;
  }
  // A snapshot: a weapon switch or buff on the shooter after this does not change a bullet already
  // under way.
  b->PunchBackXZForce = shooter->PunchForceXZ;
  b->PunchBackYForce = shooter->PunchForceY;
  b->BindSkillId = skill.SkillId;
  b->BindWeaponId = shooter->CurWeaponId;
  b->OwnerAtkFactor = shooter->CurAtkFactor;
  b->OwnerAtk = shooter->CurAtk;
  b->CritV1 = shooter->CritV1;
  b->CritV2 = shooter->CritV2;
  b->BindBulletId = info.BulletId;
  b->OwnerAType = shooter->AType;
  b->Shooter = eng::Ref<ActorRoot>(shooter);
  return b;
}

eng::Vec3 Bullet::LaunchPoint(const ActorRoot* shooter) {
  return shooter->CurWeaponHookTf ? shooter->CurWeaponHookTf->Position() : shooter->Position();
}

// t is not clamped. Between level ends the arc peaks at half the control point's height, and past
// t = 1 the curve carries on downward.
eng::Vec3 Bullet::Bezier(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, float t) {
  float u = 1 - t;
  return u * u * a + 2 * u * t * b + t * t * c;
}

// The unnamed attack parameter is ignored, since Spawn set OwnerAtk. launchV does not steer the
// flight either; it only gives the blow its direction.
void Bullet::Launch(eng::Vec3 bornPos, eng::Vec3 launchV, float life, float speed, int ownerPId, int,
                    eng::Vec3 lockPos) {
  // Update sets the position by hand, so physics must not move the body as well.
  if (auto* rb = _cachedRb.Get()) rb->IsKinematic = true;
  _existedTime = 0;
  GetTransform()->SetPosition(bornPos + eng::Vec3(0, 0.25f, 0));
  LifeTime = life;
  OwnerPId = ownerPId;
  _launchV = eng::math::IsZero(launchV) ? eng::Vec3(0) : glm::normalize(launchV);
  const float d = glm::distance(bornPos, lockPos);
  // Short throws stay flat and longer ones arch: at 6 units h is about 1.1, so the path rises
  // about 0.55 above the straight line.
  const float h = d < 3 ? eng::Random::Range(0.f, 0.5f) : eng::Random::Range(1.f, 1.2f);
  _ctrPos = (bornPos + lockPos) * 0.5f + eng::Vec3(0, 1, 0) * h;
  // A zero speed would never arrive: treat it as arriving at once.
  _flyTime = speed > 0 ? d / speed : 0;
  _startPos = bornPos;
  _targetPos = lockPos;
}

// Only the direction to lockPos counts; launchV, speed and attack are ignored.
void Bullet::PhyLaunch(eng::Vec3 bornPos, eng::Vec3, float life, float, int ownerPId, int, eng::Vec3 lockPos) {
  OwnerPId = ownerPId;
  _existedTime = 0;
  LifeTime = life;
  GetTransform()->SetPosition(bornPos + eng::Vec3(0, 0.25f, 0));
  eng::Vec3 n = lockPos - bornPos;
  n = eng::math::IsZero(n) ? eng::Vec3(0) : glm::normalize(n);
  // The upward push is fixed. n is normalised with its height included, so a target 3 units ahead
  // and 4 below gives 0.6 * 100 = 60 sideways, not 100. A target at the start point gives a push
  // straight up.
  if (auto* rb = _cachedRb.Get()) rb->AddForce(eng::Vec3(n.x * 100, 100, n.z * 100), eng::ForceMode::Acceleration);
}

void Bullet::Update() {
  // Lobbed bullets belong to the physics body, so they are neither moved nor timed out here.
  if (IsOverWithTrigger || _over) return;
  _existedTime += eng::Time::DeltaTime();
  if (_existedTime >= LifeTime) {
    _over = true;
    eng::World::Destroy(GetGameObject());
    return;
  }
  // With no flight time the bullet goes straight to the target. Otherwise t passes 1 after
  // arrival, and the bullet flies on until it touches something or LifeTime runs out.
  const float t = _flyTime > 0 ? _existedTime / _flyTime : 1;
  GetTransform()->SetPosition(Bezier(_startPos, _ctrPos, _targetPos, t));
}

// The values are positional, so their order must match the fields of BlowStats. They stay usable
// when the shooter no longer exists.
BlowStats Bullet::Blow() const {
  return {OwnerAtk, OwnerAtkFactor, BindWeaponId, CritV1, CritV2, PunchBackXZForce, PunchBackYForce, OwnerAType};
}

// Either match is enough, so an actor that shares the shooter's PId is spared as well. OwnerPId is
// set by the launch, not by Spawn.
bool Bullet::IsShooter(const ActorRoot* actor) const {
  if (!actor) return false;
  return actor->PId == OwnerPId || (Shooter && Shooter.Get() == actor);
}

void Bullet::OnTriggerEnter(eng::Collider* col) {
  if (IsOverWithTrigger || _over || !col) return;
  eng::GameObject* other = col->GetGameObject();
  ActorRoot* target = other->GetComponent<ActorRoot>();
  const eng::Vec3 pos = GetTransform()->Position();
  auto* audio = AudioService::HasInstance() ? AudioService::Instance() : nullptr;
  auto* fx = EffectService::Instance();
  const std::string hitFx = "Hit" + std::to_string(BindBulletId);
  if (!target) {
    // Ground, walls, scenery: the bullet ends there.
    if (BindBulletId == 401 && audio) audio->PlayOneAudoiByPosition("zhuantou", pos);
    if (fx) fx->PlayFX(hitFx, col->ClosestPoint(pos), 0.4f, 1);
    _over = true;
    eng::World::Destroy(GetGameObject());
    return;
  }
  // Returns before any sound or effect, so the bullet passes through its shooter unnoticed and
  // flies on.
  if (IsShooter(target)) return;
  if (audio) {
    if (BindBulletId == 401) audio->PlayOneAudoiByPosition("zhuantou", pos);
    else if (BindBulletId == 402) audio->PlayOneAudoiByPosition("701_HitOk", pos);
  }
  if (fx) fx->PlayFX(hitFx, col->ClosestPoint(pos), 0.4f, 1);
  // The blow pushes along the launch direction and shows at the target's position, not at the
  // contact point used for the effect above.
  ActorHit hit = GDUtils::MakeHit(Blow(), *target, target->Position(), _launchV);
  // Only the brick knocks on a pan; other flying bullets hit it silently.
  if (BindWeaponId == static_cast<int>(WeaponType::Brick)) hit.PanSound = "701_Defend";
  target->TakeHit(hit);
  if (ActorRoot* shooter = Shooter.Get()) shooter->OnHitOther();
  _over = true;
  eng::World::Destroy(GetGameObject());
}

void Bullet::OnCollisionEnter(const eng::Collision& collision) {
  if (_over) return;
  // Touching the thrower does not burst the bullet. Only the reference counts here, so another
  // actor with the same PId does set it off, though the blast then spares that actor.
  if (collision.OtherObject)
    if (auto* a = collision.OtherObject->GetComponent<ActorRoot>(); a && Shooter && Shooter.Get() == a) return;
  // Set before the blast, so a collision reported while damage is being dealt cannot burst it
  // again.
  _over = true;
  OnOverTriggerHit();
  eng::World::Destroy(GetGameObject());
}

void Bullet::OnOverTriggerHit() {
  const eng::Vec3 p = _cachedRb ? _cachedRb->Position() : GetTransform()->Position();
  auto* fx = EffectService::Instance();
  if (BindSkillId == 500) {
    if (fx) fx->PlayFX("Bomb", p, 0.4f, 1);
    if (AudioService::HasInstance())
      if (auto* audio = AudioService::Instance()) audio->PlayOneAudoiByPosition("xigua", p);
  }
  auto hits = eng::Physics::OverlapSphere(p, C_BlastRadius, static_cast<uint32_t>(eng::Layers::Mask("Player")));
  bool any = false;
  for (eng::Collider* col : hits) {
    ActorRoot* target = col->GetGameObject()->GetComponent<ActorRoot>();
    if (!target || IsShooter(target)) continue;
    any = true;
    const eng::Vec3 point = col->ClosestPoint(p);
    if (fx) fx->PlayFX("Hit" + std::to_string(BindSkillId), point, 0.4f, 1);
    // Pushes each target away from the centre of the blast, whatever the direction of the throw.
    ActorHit hit = GDUtils::MakeHit(Blow(), *target, point, target->Position() - p);
    hit.PanSound = BindWeaponId == static_cast<int>(WeaponType::Watermelon) ? "701_BeHit" : "701_Defend";
    target->TakeHit(hit);
  }
  // One life-steal roll for the whole burst, and none if the shooter is gone.
  if (any)
    if (ActorRoot* shooter = Shooter.Get()) shooter->OnHitOther();
}

}  // namespace game
