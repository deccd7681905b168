#include "game/actors/HitStop.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/actors/ActorRoot.h"

namespace game {
namespace {

// The running stop; main thread only.
struct HitStopState {
  bool Active = false;
  float Remaining = 0;  // unscaled seconds still held
  float Held = 0;       // unscaled seconds this stop has held so far
  float SinceEnd = HitStop::C_GapSeconds;
  float SavedScale = 1;
};
HitStopState S_stop;

}  // namespace

// Runs after the frame's time is taken: a stop requested during frame N
// holds frames N+1 .. N+k and gives time back for the frame after.
void HitStop::Tick() {
  const float dt = eng::Time::UnscaledDeltaTime();
  if (!S_stop.Active) {
    S_stop.SinceEnd += dt;
    return;
  }
  S_stop.Held += dt;
  S_stop.Remaining -= dt;
  if (S_stop.Remaining > 1e-4f && eng::Time::TimeScale() == 0) return;
  if (eng::Time::TimeScale() == 0) eng::Time::SetTimeScale(S_stop.SavedScale);
  S_stop.Active = false;
  S_stop.SinceEnd = 0;
}

eng::Subscription HitStop::SubscribeTick(const eng::Object* owner) {
  return eng::Engine::BeginFrameHook().Subscribe(owner, &HitStop::Tick);
}

float HitStop::Seconds(const ActorHitLanded& hit) {
  if (hit.IsKill) return C_KillSeconds;
  return hit.IsCrit ? C_CritSeconds : 0.f;
}

void HitStop::Request(float seconds) {
  if (!(seconds > 0)) return;
  if (S_stop.Active) {
    S_stop.Remaining = std::min(std::max(S_stop.Remaining, seconds), C_MaxSeconds - S_stop.Held);
    return;
  }
  if (S_stop.SinceEnd < C_GapSeconds - 1e-4f) return;
  const float scale = eng::Time::TimeScale();
  if (scale == 0) return;
  S_stop = {true, std::min(seconds, C_MaxSeconds), 0, 0, scale};
  eng::Time::SetTimeScale(0);
}

bool HitStop::Active() { return S_stop.Active; }

void HitStop::Reset() { S_stop = HitStopState{}; }

void HitStop::End() {
  if (S_stop.Active && eng::Time::TimeScale() == 0) eng::Time::SetTimeScale(S_stop.SavedScale);
  Reset();
}

}  // namespace game
