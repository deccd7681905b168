#include "game/bot/FightBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/actors/ActorRoot.h"
#include "game/bot/BotView.h"

namespace game {

void FightBot::Update() {
  // The picture a person has: the camera the screen shows.
  _lastView = BotView::Look(Player.Get(), eng::Camera::Main());
  _lastStick = Unstick(Skill.Human() ? Humanise() : BotBrain::Decide(_lastView, Settings, &_search));
  // The joystick's up is the arena's forward (+z).
  Finger.Steer({_lastStick.x, _lastStick.z});
}

eng::Vec3 FightBot::Unstick(eng::Vec3 stick) {
  const float dt = eng::Time::DeltaTime();
  if (eng::math::IsZero(stick) || !_lastView.HasSelf) {
    _heldFor = _sidestep = 0;
    return stick;
  }
  const eng::Vec3 side = _side * eng::Vec3(-stick.z, 0, stick.x);
  if (_sidestep > 0) {
    _sidestep -= dt;
    if (_sidestep <= 0) _heldFor = 0;
    return side;
  }
  if (_heldFor == 0) _heldFrom = _lastView.Self;
  _heldFor += dt;
  if (_heldFor < C_StuckWindow) return stick;
  const eng::Vec3 moved = _lastView.Self - _heldFrom;
  _heldFor = 0;
  if (glm::length(eng::Vec3(moved.x, 0, moved.z)) >= C_StuckMove) return stick;
  // Blocked: round it, the other way from last time.
  _side = -_side;
  _sidestep = C_SidestepTime;
  return -side;
}

float FightBot::Uniform() { return static_cast<float>(_rng() >> 8) * (1.f / 16777216.f); }

eng::Vec3 FightBot::Humanise() {
  if (!_seeded) {
    _rng.seed(Seed * 2654435761u + 17u);
    _seeded = true;
  }
  const double now = eng::Time::UnscaledTime();
  if (now >= _nextDrift) {
    // A new wobble: Box-Muller for the aim, uniform for the let-go distance.
    const float u1 = std::max(Uniform(), 1e-6f), u2 = Uniform();
    const float normal = std::sqrt(-2.f * std::log(u1)) * std::cos(6.2831853f * u2);
    _aimError = glm::radians(Skill.AimErrorDeg) * normal;
    _letGo = Skill.LetGoMin + (Skill.LetGoMax - Skill.LetGoMin) * Uniform();
    _nextDrift = now + Skill.DriftEvery;
  }
  const BotSettings st = Choose(now);
  eng::Vec3 want = BotBrain::Decide(_lastView, st, &_search);
  if (now < _hesitateUntil && _lastView.Patches.empty()) want = eng::Vec3(0);
  if (!eng::math::IsZero(want) && _aimError != 0) {
    const float c = std::cos(_aimError), s = std::sin(_aimError);
    want = eng::Vec3(want.x * c - want.z * s, 0, want.x * s + want.z * c);
  }
  _seen.push_back({now, want});
  // It moves on the newest decision that is a reaction time old.
  const double due = now - Skill.ReactionDelay + 1e-6;
  while (!_seen.empty() && _seen.front().At <= due) {
    _acting = _seen.front().Stick;
    _seen.pop_front();
  }
  // Its own swing shows at once, under its own hand: it leaves it alone.
  if (_lastView.SelfStriking) return eng::Vec3(0);
  return _acting;
}

BotSettings FightBot::Choose(double now) {
  BotSettings st = Settings;
  st.LetGoShare = _letGo;
  st.CrowdLimit = Skill.CrowdLimit;
  // Each warning is noticed or missed as a whole.
  const bool patch = !_lastView.Patches.empty();
  if (patch && !_patchShown) _dodging = Uniform() < Skill.DodgeChance;
  _patchShown = patch;
  st.StepOutOfPatches = patch && _dodging;
  // The last ducks went off the screen: it may forget them for a while.
  bool duckShows = false;
  for (const BotSeen& s : _lastView.Others) duckShows = duckShows || (s.Kind == ActorType::NPC && !s.Down);
  const bool cursorsOnly = !duckShows && !_lastView.Cursors.empty();
  if (cursorsOnly && !_cursorsOnly && Uniform() < Skill.LoseTrackChance) _lostUntil = now + Skill.LoseTrackFor;
  _cursorsOnly = cursorsOnly;
  st.FollowCursors = now >= _lostUntil;
  // A new duck to go for: it may stand a moment first.
  const BotSeen* target = BotBrain::Pick(_lastView, st);
  const bool fresh = target && (!_hadTarget || glm::length(target->Position - _lastTarget) > C_NewTargetJump);
  if (fresh && Skill.HesitateChance > 0 && Uniform() < Skill.HesitateChance)
    _hesitateUntil = now + Skill.HesitateFor * (0.5f + 0.5f * Uniform());
  _hadTarget = target != nullptr;
  if (target) _lastTarget = target->Position;
  return st;
}

void FightBot::OnDisable() {
  Finger.Lift();
  _seen.clear();
  _acting = eng::Vec3(0);
}

}  // namespace game
