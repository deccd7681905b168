#pragma once
// The authored records of an attack: its length and hit instant in frames
// of 0.034 s, a melee box and/or a bullet. The boss's spin has its own.
#include <cstdint>
#include <tuple>

#include "engine/core/Json.h"
#include "engine/core/MathTypes.h"

namespace game {

enum class SkillType : int32_t { ShortDist = 0, LongDist = 1 };  // authored, not consulted

inline constexpr float C_SkillFrameTime = 0.034f;

struct HitBoxInfo {
  eng::Vec3 PosOffset{0};  // centre: x right, y up, z forward of the attacker, before scaling
  eng::Vec3 BoxSize{0};    // full size; zero means no box
  bool Has() const { return !eng::math::IsZero(BoxSize); }
  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(HitBoxInfo, PosOffset), DB_JF(HitBoxInfo, BoxSize)};
  }
};

struct HitBulletInfo {
  int32_t BulletId = 0;        // template "Bullets/{id}"
  float BulletLifeTime = 0;    // seconds a flying bullet lives
  float BulletSpeed = 0;       // units per second of a flying bullet
  bool Has() const { return BulletId != 0; }
  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(HitBulletInfo, BulletId), DB_JF(HitBulletInfo, BulletLifeTime),
                      DB_JF(HitBulletInfo, BulletSpeed)};
  }
};

struct SkillInfo {
  int32_t SkillId = 0;  // the weapon family: 100 ... 700
  SkillType SType = SkillType::ShortDist;
  int32_t SkillLength = 0;  // frames
  int32_t HitTickIdx = 0;   // frame of the box test or the launch
  game::HitBoxInfo HitBoxInfo;   // a zero BoxSize: no box
  HitBulletInfo BulletInfo;       // BulletId 0: no bullet
  float SkillCastDis = 0;  // the boss's
  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(SkillInfo, SkillId),     DB_JF(SkillInfo, SType),
                      DB_JF(SkillInfo, SkillLength), DB_JF(SkillInfo, HitTickIdx),
                      DB_JF(SkillInfo, HitBoxInfo),  DB_JF(SkillInfo, BulletInfo),
                      DB_JF(SkillInfo, SkillCastDis)};
  }
};

// The boss's spinning attack.
struct RotateSkillInfo {
  int32_t SkillLength = 60;      // frames
  float HitSphereRadius = 1;
  int32_t HitIntervalFrame = 10;
  int32_t MoveSpeed = 10000;     // 1/10000
  float CastDist = 2;
  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(RotateSkillInfo, SkillLength), DB_JF(RotateSkillInfo, HitSphereRadius),
                      DB_JF(RotateSkillInfo, HitIntervalFrame), DB_JF(RotateSkillInfo, MoveSpeed),
                      DB_JF(RotateSkillInfo, CastDist)};
  }
};

}  // namespace game
