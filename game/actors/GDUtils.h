#pragma once
// The combat rules every attack path shares: damage, knock-back forces and
// vector, the target's hit animation, the pan's defence, the critical roll,
// and the blow they make together.
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "game/actors/ActorHit.h"
#include "game/actors/ActorType.h"

namespace game {

class ActorRoot;

// What the attacker brings to a blow: its attack, factor, weapon, critical
// chance and bonus, push forces and kind (a bullet keeps these from its launch).
struct BlowStats {
  int Atk = 0;
  float AtkFactor = 1;
  int WeaponId = 0;
  int CritV1 = 0;
  int CritV2 = 0;
  float ForceXZ = 0;
  float ForceY = 0;
  ActorType Attacker = ActorType::None;
};

class GDUtils {
 public:
  // atk x atkFactor x the pan's damping when the defender holds the pan,
  // in 32-bit float, truncated toward zero.
  static int CalcDamage(int atk, float atkFactor, int atkWeaponId, int defWeaponId);
  // The attacker's forces, damped against a pan holder; atkFactor does not enter.
  static float CalcXZForce(float xforce, float atkFactor, int atkWeaponId, int defWeaponId);
  static float CalcYForce(float yforce, float atkFactor, int atkWeaponId, int defWeaponId);
  // "behit1" for the player, "behit2" for others; "move" when a pan holder
  // blocks (anything but the bamboo pole and the watermelon).
  static std::string GetBeHitAniName(bool defIsMaster, int atkWeaponId, int defWeaponId);

  // The critical roll with the attacker's chance and bonus (1/10000 each):
  // answers the damage, crit bonus added (rounded, halves to even).
  static int RollCrit(int damage, int critV1, int critV2, bool& isCrit);
  // The push a hit gives: the blow's horizontal direction x xzForce plus
  // straight up x yForce (an impulse, applied once).
  static eng::Vec3 KnockBackVector(eng::Vec3 impulse, float xzForce, float yForce);
  // The blow on target as it goes into TakeHit: damage against the target's
  // weapon with the critical roll, the damped forces, the hit animation.
  static ActorHit MakeHit(const BlowStats& blow, const ActorRoot& target, eng::Vec3 point, eng::Vec3 impulse);
  // An actor's values as they are now.
  static BlowStats BlowOf(const ActorRoot& attacker);

  // Entry index 0..6 of a pan array for weapons 101 ... 701 / 10000; 1 for
  // any other weapon or a missing or short array.
  static float GetFactor(const std::vector<int>* factorArray, int atkWeapon);

 private:
  static float GetWeaponFactor(int atkWeaponId, int defWeaponId, int globalId);
};

}  // namespace game
