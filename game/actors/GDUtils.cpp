/*
 * Turns an attacker's stats into the hit a target receives. BlowOf copies those stats from an
 * actor, and MakeHit combines such a copy with the weapon the target holds at that moment. Damage
 * and both forces go through the same pan lookup, each with its own config array. The functions
 * keep no state of their own, and only the critical roll draws a random number.
 */
#include "game/actors/GDUtils.h"

#include <cmath>

#include "engine/core/Random.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/WeaponType.h"
#include "game/config/GlobalCfgId.h"
#include "game/config/GlobalCfgUtil.h"

namespace game {

float GDUtils::GetFactor(const std::vector<int>* factorArray, int atkWeapon) {
  int idx = -1;
  switch (static_cast<WeaponType>(atkWeapon)) {
    case WeaponType::Boxglove: idx = 0; break;
    case WeaponType::Besom: idx = 1; break;
    case WeaponType::Shovel: idx = 2; break;
    case WeaponType::Brick: idx = 3; break;
    case WeaponType::Watermelon: idx = 4; break;
    case WeaponType::BambooSpear: idx = 5; break;
    case WeaponType::Pan: idx = 6; break;
    default: return 1;
  }
  // A null or short array leaves the blow undamped instead of reading past the end; an entry of
  // 5000 gives 0.5.
  if (!factorArray || static_cast<int>(factorArray->size()) <= idx) return 1;
  return static_cast<float>((*factorArray)[static_cast<size_t>(idx)]) / 10000.f;
}

float GDUtils::GetWeaponFactor(int atkWeaponId, int defWeaponId, int globalId) {
  // The defender's weapon decides whether a factor applies at all; the attacker's weapon then
  // picks the entry.
  if (defWeaponId != static_cast<int>(WeaponType::Pan)) return 1;
  return GetFactor(GlobalCfgUtil::GetIntArray(static_cast<GlobalCfgId>(globalId)), atkWeaponId);
}

int GDUtils::CalcDamage(int atk, float atkFactor, int atkWeaponId, int defWeaponId) {
  float f = GetWeaponFactor(atkWeaponId, defWeaponId, static_cast<int>(GlobalCfgId::PanDamageFactor));
  // Truncation comes after all three factors: atk 15, atkFactor 1.5 and a pan entry of 5000 give
  // 11.25, so 11.
  float d = static_cast<float>(atk) * atkFactor * f;
  return static_cast<int>(d);
}

float GDUtils::CalcXZForce(float xforce, float, int atkWeaponId, int defWeaponId) {
  return xforce * GetWeaponFactor(atkWeaponId, defWeaponId, static_cast<int>(GlobalCfgId::PanDefXZForce));
}

float GDUtils::CalcYForce(float yforce, float, int atkWeaponId, int defWeaponId) {
  return yforce * GetWeaponFactor(atkWeaponId, defWeaponId, static_cast<int>(GlobalCfgId::PanDefYForce));
}

std::string GDUtils::GetBeHitAniName(bool defIsMaster, int atkWeaponId, int defWeaponId) {
  bool breaksThrough = atkWeaponId == static_cast<int>(WeaponType::BambooSpear) ||
                       atkWeaponId == static_cast<int>(WeaponType::Watermelon);
  if (defWeaponId != static_cast<int>(WeaponType::Pan) || breaksThrough) return defIsMaster ? "behit1" : "behit2";
  return "move";
}

int GDUtils::RollCrit(int damage, int critV1, int critV2, bool& isCrit) {
  isCrit = false;
  // Leaves before drawing, so a blow without chance or bonus does not advance the random sequence.
  if (critV1 <= 0 || critV2 <= 0) return damage;
  int r = eng::Random::Range(0, 10000);
  if (r >= critV1) return damage;
  isCrit = true;
  float bonus = static_cast<float>(critV2) / 10000.f * static_cast<float>(damage);
  // With critV2 5000 and damage 25 the bonus 12.5 rounds to 12, giving 37.
  return damage + static_cast<int>(std::nearbyint(bonus));
}

eng::Vec3 GDUtils::KnockBackVector(eng::Vec3 impulse, float xzForce, float yForce) {
  eng::Vec3 h(0);
  // Normalizing a zero vector would give NaN. A zero or purely vertical impulse leaves h at zero,
  // so only the upward push remains.
  if (!eng::math::IsZero(impulse)) {
    eng::Vec3 n = glm::normalize(impulse);
    eng::Vec3 flat(n.x, 0, n.z);
    if (!eng::math::IsZero(flat)) h = glm::normalize(flat);
  }
  return h * xzForce + eng::Vec3(0, 1, 0) * yForce;
}

ActorHit GDUtils::MakeHit(const BlowStats& blow, const ActorRoot& target, eng::Vec3 point, eng::Vec3 impulse) {
  ActorHit hit;
  hit.Point = point;
  hit.Impulse = impulse;
  // The crit bonus builds on the already damped and truncated damage, and RollCrit fills
  // hit.IsCrit through its reference.
  hit.Damage = RollCrit(CalcDamage(blow.Atk, blow.AtkFactor, blow.WeaponId, target.CurWeaponId), blow.CritV1,
                        blow.CritV2, hit.IsCrit);
  hit.AtkXZForce = CalcXZForce(blow.ForceXZ, blow.AtkFactor, blow.WeaponId, target.CurWeaponId);
  hit.AtkYForce = CalcYForce(blow.ForceY, blow.AtkFactor, blow.WeaponId, target.CurWeaponId);
  hit.BehitAniName = GetBeHitAniName(target.AType == ActorType::Master, blow.WeaponId, target.CurWeaponId);
  hit.AttakerType = blow.Attacker;
  return hit;
}

BlowStats GDUtils::BlowOf(const ActorRoot& a) {
  return {a.CurAtk, a.CurAtkFactor, a.CurWeaponId, a.CritV1, a.CritV2, a.PunchForceXZ, a.PunchForceY, a.AType};
}

}  // namespace game
