#pragma once
// The ears of the scene: positioned sounds are attenuated by their distance
// to the current listener (the one enabled last) and panned by its right
// vector. Volume() is the global listener volume over every sound, music
// included; 0 mutes everything without touching any source's own volume.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace eng {

class AudioListener : public Component {
 public:
  static float Volume();
  static void SetVolume(float volume);  // clamped to [0, 1]
  // The listener that positioned sounds are heard by; null when none.
  static AudioListener* Current();

  void OnEnable() override;
  void OnDisable() override;
  ~AudioListener() override;

 private:
  void Drop();
};

}  // namespace eng
