#include "game/bot/BotBrain.h"

namespace game {
namespace {

float Ground(eng::Vec3 a, eng::Vec3 b) { return glm::length(eng::Vec3(b.x - a.x, 0, b.z - a.z)); }

eng::Vec3 Toward(eng::Vec3 from, eng::Vec3 to) {
  const eng::Vec3 d(to.x - from.x, 0, to.z - from.z);
  return eng::math::IsZero(d) ? eng::Vec3(0) : glm::normalize(d);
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
      return eng::math::IsZero(away) ? eng::Vec3(1, 0, 0) : away;
    }
  // A swing that plays is left alone: touching the stick would cut it off.
  if (view.SelfStriking) return eng::Vec3(0);
  const BotSeen* target = Pick(view, settings);
  if (!target) return eng::Vec3(0);
  if (Ground(view.Self, target->Position) < settings.Reach * settings.LetGoShare) return eng::Vec3(0);
  return Toward(view.Self, target->Position);
}

}  // namespace game
