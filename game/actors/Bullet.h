#pragma once
// A projectile. A flying bullet (Launch) follows a quadratic curve through a
// control point raised above the middle of its path and hits what its
// trigger touches; a lobbed one (PhyLaunch, IsOverWithTrigger) is thrown as
// a physics body and bursts in a radius when it collides. The attack values
// are the shooter's, copied at launch. A bullet never hits its shooter.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "game/actors/ActorType.h"
#include "game/actors/GDUtils.h"

namespace eng {
class Collider;
class Rigidbody;
class Transform;
class TypeInfo;
struct Collision;
}  // namespace eng

namespace game {

class ActorRoot;
struct SkillInfo;

class Bullet : public eng::Component {
 public:
  static constexpr float C_BlastRadius = 1;

  int BindBulletId = 0;
  int OwnerPId = 0;
  int OwnerAtk = 0;
  float OwnerAtkFactor = 0;
  float LifeTime = 0;
  float Speed = 0;  // not used
  int BindSkillId = 0;
  int BindWeaponId = 0;
  int CritV1 = 0, CritV2 = 0;
  ActorType OwnerAType = ActorType::None;
  bool IsOverWithTrigger = false;  // authored: lobbed, bursts on collision
  float PunchBackXZForce = 300;
  float PunchBackYForce = 0;
  // The thrower itself; its colliders never stop or burst the bullet even
  // where ids are shared between ducks, and it rolls its life steal when
  // the bullet hits someone.
  eng::Ref<ActorRoot> Shooter;

  float _existedTime = 0;
  eng::Ref<eng::Transform> _cachedTf;
  eng::Ref<eng::Rigidbody> _cachedRb;
  eng::Vec3 _launchV{0};
  float _flyTime = 0;
  eng::Vec3 _startPos{0}, _ctrPos{0}, _targetPos{0};

  static void Reflect(eng::TypeInfo& t);
  void Awake() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider* other) override;
  void OnCollisionEnter(const eng::Collision& collision) override;

  // A new bullet of the skill's template ("Bullets/{BulletId}") carrying
  // the shooter's attack values as they are now; the caller launches it.
  // None when the skill has no bullet or the template is missing.
  static Bullet* Spawn(ActorRoot* shooter, const SkillInfo& skill);
  // Where a shooter's bullets start: its weapon hook, or its feet.
  static eng::Vec3 LaunchPoint(const ActorRoot* shooter);

  void Launch(eng::Vec3 bornPos, eng::Vec3 launchV, float life, float speed, int ownerPId, int atk, eng::Vec3 lockPos);
  void PhyLaunch(eng::Vec3 bornPos, eng::Vec3 launchV, float life, float speed, int ownerPId, int atk,
                 eng::Vec3 lockPos);

  // (1-t)^2 a + 2(1-t)t b + t^2 c.
  static eng::Vec3 Bezier(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, float t);

 private:
  bool IsShooter(const ActorRoot* actor) const;
  // The shooter's values this bullet carries.
  BlowStats Blow() const;
  void OnOverTriggerHit();
  bool _over = false;
};

}  // namespace game
