#include "game/bot/BotBrain.h"

#include <cmath>

namespace game {
namespace {

float Ground(eng::Vec3 a, eng::Vec3 b) { return glm::length(eng::Vec3(b.x - a.x, 0, b.z - a.z)); }

eng::Vec3 Toward(eng::Vec3 from, eng::Vec3 to) {
  const eng::Vec3 d(to.x - from.x, 0, to.z - from.z);
  return eng::math::IsZero(d) ? eng::Vec3(0) : glm::normalize(d);
}

bool KnowsFloor(const BotSettings& st) { return st.FloorHalf.x > 0 && st.FloorHalf.y > 0; }

// Which way is back in from the edge strip (zero when not in it).
eng::Vec3 Inward(eng::Vec3 self, const BotSettings& st) {
  eng::Vec3 in(0);
  if (!KnowsFloor(st)) return in;
  const eng::Vec3 rel = self - st.Centre;
  const float ix = st.FloorHalf.x - st.EdgeMargin, iz = st.FloorHalf.y - st.EdgeMargin;
  if (rel.x > ix) in.x = -1;
  if (rel.x < -ix) in.x = 1;
  if (rel.z > iz) in.z = -1;
  if (rel.z < -iz) in.z = 1;
  return in;
}

// The walk toward dir, bent back in where it would lead along or over the
// floor's edge.
eng::Vec3 KeepOnFloor(eng::Vec3 self, eng::Vec3 dir, const BotSettings& st) {
  const eng::Vec3 in = Inward(self, st);
  if (eng::math::IsZero(in) || glm::dot(dir, in) > 0) return dir;
  // Drop the outward part and lean inward.
  eng::Vec3 d = dir;
  if (in.x != 0 && d.x * in.x < 0) d.x = 0;
  if (in.z != 0 && d.z * in.z < 0) d.z = 0;
  d += in * 0.5f;
  return eng::math::IsZero(d) ? glm::normalize(in) : glm::normalize(d);
}

const eng::Vec3* NearestCursor(const BotView& view) {
  const eng::Vec3* best = nullptr;
  float bestD = 0;
  for (const eng::Vec3& c : view.Cursors) {
    const float d = Ground(view.Self, c);
    if (!best || d < bestD) {
      best = &c;
      bestD = d;
    }
  }
  return best;
}

// The look-around's points: the middle, the far corners (where a boss
// stands in an arena), then the near ones, each a margin inside the edge.
constexpr int C_SearchLegs = 5;
eng::Vec3 SearchPoint(int leg, const BotSettings& st) {
  if (leg == 0) return st.Centre;
  const float ix = st.FloorHalf.x - 2 * st.EdgeMargin, iz = st.FloorHalf.y - 2 * st.EdgeMargin;
  const float sx[] = {1, -1, -1, 1}, sz[] = {1, 1, -1, -1};
  return st.Centre + eng::Vec3(sx[leg - 1] * std::max(ix, 0.f), 0, sz[leg - 1] * std::max(iz, 0.f));
}

// Away from the middle of the ducks close around self, when there are
// enough of them (zero otherwise).
eng::Vec3 OutOfCrowd(const BotView& view, const BotSettings& st) {
  if (st.CrowdLimit <= 0) return eng::Vec3(0);
  eng::Vec3 sum(0);
  int n = 0;
  for (const BotSeen& s : view.Others)
    if (s.Kind == ActorType::NPC && !s.Down && Ground(view.Self, s.Position) < st.CrowdRadius) {
      sum += s.Position;
      ++n;
    }
  if (n < st.CrowdLimit) return eng::Vec3(0);
  const eng::Vec3 away = Toward(sum / static_cast<float>(n), view.Self);
  return eng::math::IsZero(away) ? eng::Vec3(1, 0, 0) : away;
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
  // A cursor means ducks are still up out of sight: they come before the boss.
  if (!view.Cursors.empty()) return nullptr;
  return settings.FightBoss ? boss : nullptr;
}

eng::Vec3 BotBrain::Decide(const BotView& view, const BotSettings& settings, BotSearch* search) {
  if (!view.HasSelf || view.SelfDown) return eng::Vec3(0);
  for (const BotSeen& s : view.Others)
    if (s.Kind == ActorType::Boss && s.Spinning && !s.Down && Ground(view.Self, s.Position) < settings.SpinKeepAway) {
      const eng::Vec3 away = Toward(s.Position, view.Self);
      return KeepOnFloor(view.Self, eng::math::IsZero(away) ? eng::Vec3(1, 0, 0) : away, settings);
    }
  if (settings.StepOutOfPatches)
    for (const BotPatch& p : view.Patches) {
      const eng::Vec3 out = p.Grown(settings.PatchMargin).WayOut(view.Self);
      if (!eng::math::IsZero(out)) return KeepOnFloor(view.Self, glm::normalize(out), settings);
    }
  // A swing that plays is left alone: touching the stick would cut it off.
  if (view.SelfStriking) return eng::Vec3(0);
  // Shoved near the water: back to the middle first.
  if (!eng::math::IsZero(Inward(view.Self, settings))) return Toward(view.Self, settings.Centre);
  const BotSeen* target = Pick(view, settings);
  const eng::Vec3* cursor = target || !settings.FollowCursors ? nullptr : NearestCursor(view);
  // Something shows: the look-around starts again from the middle next time.
  if (search && (target || cursor)) search->Leg = 0;
  if (target) {
    if (Ground(view.Self, target->Position) < settings.Reach * settings.LetGoShare) return eng::Vec3(0);
    const eng::Vec3 away = OutOfCrowd(view, settings);
    if (!eng::math::IsZero(away)) return KeepOnFloor(view.Self, away, settings);
    return KeepOnFloor(view.Self, Toward(view.Self, target->Position), settings);
  }
  if (cursor) return KeepOnFloor(view.Self, Toward(view.Self, *cursor), settings);
  // Nothing shows: look around, the middle of the floor first.
  if (!KnowsFloor(settings)) return eng::Vec3(0);
  int leg = search ? search->Leg % C_SearchLegs : 0;
  if (Ground(view.Self, SearchPoint(leg, settings)) <= settings.SearchArrive) {
    if (!search) return eng::Vec3(0);
    leg = search->Leg = (leg + 1) % C_SearchLegs;
  }
  return Toward(view.Self, SearchPoint(leg, settings));
}

}  // namespace game
