#pragma once
// An attack is a timed skill: play "attack", wait HitTickIdx frames of
// 0.034 s over the attack speed, then test the melee box and/or launch the
// bullet; at SkillLength frames the skill ends and tells whoever started it.
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "game/actors/ActorType.h"
#include "game/actors/SkillInfo.h"

namespace eng {
class Collider;
class TypeInfo;
}  // namespace eng

namespace game {

class ActorRoot;

class ActorSkill : public eng::Component {
 public:
  using OverHandler = std::function<void()>;

  eng::Ref<ActorRoot> Owner;
  std::optional<SkillInfo> AttackSkillInfo;  // the current weapon family's skill
  bool _isRunning = false;
  bool _isTicked = false;
  float _passedTime = 0;
  float _totalTime = 0;
  float _tickTime = 0;
  OverHandler _overHandler;
  eng::Vec3 _lockTargetPos{0};

  static void Reflect(eng::TypeInfo& t);
  void Awake() override;
  void Update() override;

  // Starts the current skill aiming at lockPos. Without a skill (or owner)
  // the attack ends at once: overHandler is called before this returns.
  void ExeAttack(OverHandler overHandler, eng::Vec3 lockPos);
  // Cuts the skill off without telling the handler.
  void ForceStop();
  bool IsRunning() const { return _isRunning; }

  // Whether attacker's melee may hit target: not itself, another kind, and
  // a duck never hits the boss.
  static bool CanMeleeHit(const ActorRoot* attacker, const ActorRoot* target);
  // The one-shot hit confirmation of a weapon family on the attacker.
  static void PlayHitConfirmSound(ActorRoot* attacker, int skillId);

 private:
  void Advance(float dt);
  void TickHitBox();
  void TickLaunchBullet();

  bool _loggedNoSkill = false;
};

}  // namespace game
