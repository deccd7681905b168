/*
 * Keeps the enabled listeners as a stack beside one global volume, so disabling the current
 * listener hands hearing back to the one enabled before it.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {
namespace {
// Listener state: the global volume and the enabled listeners, last on top.
struct ListenerState {
  float Volume = 1;
  std::vector<AudioListener*> Enabled;
};
ListenerState& L() {
  static ListenerState l;
  return l;
}
}  // namespace

DB_REGISTER_COMPONENT(AudioListener);

float AudioListener::Volume() { return L().Volume; }
// std::clamp would let a NaN through, so non-finite input mutes instead.
void AudioListener::SetVolume(float v) { L().Volume = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
AudioListener* AudioListener::Current() { return L().Enabled.empty() ? nullptr : L().Enabled.back(); }

void AudioListener::OnEnable() {
  // Removing any earlier entry first keeps a listener in the list once and moves it to the top.
  Drop();
  L().Enabled.push_back(this);
}
void AudioListener::OnDisable() { Drop(); }
AudioListener::~AudioListener() { Drop(); }
void AudioListener::Drop() {
  auto& v = L().Enabled;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

}  // namespace eng
