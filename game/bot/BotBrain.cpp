#include "game/bot/BotBrain.h"

#include <cmath>

namespace game {
namespace {

float Ground(eng::Vec3 a, eng::Vec3 b) { return glm::length(eng::Vec3(b.x - a.x, 0, b.z - a.z)); }

eng::Vec3 Toward(eng::Vec3 from, eng::Vec3 to) {
  const eng::Vec3 d(to.x - from.x, 0, to.z - from.z);
  return eng::math::IsZero(d) ? eng::Vec3(0) : glm::normalize(d);
}

// The walk toward dir, bent back in where it would lead along or over the
// floor's edge.
eng::Vec3 KeepOnFloor(eng::Vec3 self, eng::Vec3 dir, const BotSettings& st) {
  if (st.FloorHalf <= 0) return dir;
  const float inner = st.FloorHalf - st.EdgeMargin;
  eng::Vec3 in(0);
  const eng::Vec3 rel = self - st.Centre;
  if (rel.x > inner) in.x = -1;
  if (rel.x < -inner) in.x = 1;
  if (rel.z > inner) in.z = -1;
  if (rel.z < -inner) in.z = 1;
  if (eng::math::IsZero(in) || glm::dot(dir, in) > 0) return dir;
  // Drop the outward part and lean inward.
  eng::Vec3 d = dir;
  if (in.x != 0 && d.x * in.x < 0) d.x = 0;
  if (in.z != 0 && d.z * in.z < 0) d.z = 0;
  d += in * 0.5f;
  return eng::math::IsZero(d) ? glm::normalize(in) : glm::normalize(d);
}

}  // namespace

const BotSeen* BotBrain::Pick(const BotView& view, const BotSettings& settings) {
  const BotSeen* duck = nullptr;
  const BotSeen* boss = nullptr;
  float duckD = 0, bossD = 0;
  for (const BotSeen& s : view.Others) {
    if (s.Down) continue;
    const float d = Ground(view.Self, s.Position);
    if (s.Kind == ActorType::NPC && (!duck || d < duckD)) {
      duck = &s;
      duckD = d;
    } else if (s.Kind == ActorType::Boss && (!boss || d < bossD)) {
      boss = &s;
      bossD = d;
    }
  }
  if (duck) return duck;
  return settings.FightBoss ? boss : nullptr;
}

eng::Vec3 BotBrain::Decide(const BotView& view, const BotSettings& settings) {
  if (!view.HasSelf || view.SelfDown) return eng::Vec3(0);
  for (const BotSeen& s : view.Others)
    if (s.Kind == ActorType::Boss && s.Spinning && !s.Down && Ground(view.Self, s.Position) < settings.SpinKeepAway) {
      const eng::Vec3 away = Toward(s.Position, view.Self);
      return KeepOnFloor(view.Self, eng::math::IsZero(away) ? eng::Vec3(1, 0, 0) : away, settings);
    }
  // A swing that plays is left alone: touching the stick would cut it off.
  if (view.SelfStriking) return eng::Vec3(0);
  // Shoved near the water: back to the middle first.
  if (settings.FloorHalf > 0) {
    const eng::Vec3 rel = view.Self - settings.Centre;
    const float inner = settings.FloorHalf - settings.EdgeMargin;
    if (std::abs(rel.x) > inner || std::abs(rel.z) > inner) return Toward(view.Self, settings.Centre);
  }
  const BotSeen* target = Pick(view, settings);
  if (!target) return eng::Vec3(0);
  if (Ground(view.Self, target->Position) < settings.Reach * settings.LetGoShare) return eng::Vec3(0);
  return KeepOnFloor(view.Self, Toward(view.Self, target->Position), settings);
}

}  // namespace game
