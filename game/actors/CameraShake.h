#pragma once
// Camera shake by trauma: blows add trauma (0..1), it decays linearly, and
// the camera is offset by trauma squared times smooth noise, so small hits
// barely move it and big ones kick hard and settle fast. Runs in real time,
// in LateUpdate after whatever placed the camera this frame.
//
// The stored setting "S_ShakeOpenFlag" = 0 turns it off: no trauma is taken
// and the camera is never offset.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace eng {
class TypeInfo;
}

namespace game {

class CameraShake : public eng::Component {
 public:
  static constexpr const char* C_ShakeFlagKey = "S_ShakeOpenFlag";

  float DecayPerSecond = 1.6f;   // full trauma is gone in 0.625 s
  float MaxOffset = 0.3f;        // world units at trauma 1, along the camera's right and up
  float MaxRoll = 2.5f;          // degrees at trauma 1
  float Frequency = 16.f;        // noise lattice points per second

  static void Reflect(eng::TypeInfo& t);
  // The shake on the main camera, added to it on first use (so it runs
  // after what places the camera). None without a main camera.
  static CameraShake* OnMainCamera();
  // Adds trauma to the main camera's shake (nothing when shaking is off).
  static void AddTraumaToMain(float amount);
  static bool IsShakeOn();

  void AddTrauma(float amount);
  float Trauma() const { return _trauma; }
  // The offset applied this frame, in world units.
  eng::Vec3 Offset() const { return _offset; }

  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

  // Smooth noise in [-1, 1] along t, one stream per seed.
  static float Noise(float t, int seed);

 private:
  void Unapply();
  float _trauma = 0;
  float _time = 0;
  bool _on = true;
  eng::Vec3 _offset{0};
  float _roll = 0;
  // Where this component left the camera, to take its own offset back out
  // when nothing else moved the camera since.
  eng::Vec3 _leftPos{0};
  eng::Quat _leftRot{1, 0, 0, 0};
  bool _applied = false;
};

}  // namespace game
