#pragma once
// Billboard particles. An effect template is an object with one or more
// ParticleSystem components (on it or its children):
//
//   {"type": "ParticleSystem", "Duration": 0.4, "Bursts": [{"Time": 0, "Count": 14}],
//    "StartLifetime": [0.25, 0.45], "StartSpeed": [3, 6], "StartSize": [0.12, 0.22],
//    "StartColor": "#fff2a0", "ColorOverLifetime": ["#ffffff", "#ffb000", "#ff300000"],
//    "SizeOverLifetime": [1, 0.2], "Gravity": 0.5, "Shape": "Sphere", "Look": "Spark"}
//
// Time: simulated in scaled game time (an effect freezes at time scale 0)
// unless UseUnscaledTime. A system plays from its start whenever it is
// enabled (PlayOnEnable), so pooled effects restart when switched on again.
// Positions follow the transform's lossy scale (a scaled effect is bigger).
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/MathTypes.h"

namespace eng {

class TypeInfo;

enum class ParticleShape { Point = 0, Sphere = 1, Hemisphere = 2, Cone = 3, Circle = 4, Box = 5 };
// How a particle looks: a soft glow, a solid disc, a square, a streak along
// its motion, a feather, a ring, a star.
enum class ParticleLook { Soft = 0, Disc = 1, Square = 2, Spark = 3, Feather = 4, Ring = 5, Star = 6 };
enum class ParticleBlend { Alpha = 0, Additive = 1 };

struct ParticleBurst {
  float Time = 0;
  int Count = 10;
  static constexpr auto JsonFields() { return std::tuple{DB_JF(ParticleBurst, Time), DB_JF(ParticleBurst, Count)}; }
};

struct Particle {
  Vec3 Position{0};
  Vec3 Velocity{0};
  float Age = 0;
  float Lifetime = 1;
  float Size = 0.1f;
  float Rotation = 0;  // degrees
  float Spin = 0;      // degrees per second
  eng::Color StartColor;
};

class ParticleSystem : public Component {
 public:
  float Duration = 1;
  bool Looping = false;
  bool PlayOnEnable = true;
  float StartDelay = 0;
  Vec2 StartLifetime{0.5f, 1};     // min, max
  Vec2 StartSpeed{1, 3};
  Vec2 StartSize{0.1f, 0.2f};
  Vec2 StartRotation{0, 0};        // degrees
  Vec2 SpinSpeed{0, 0};            // degrees per second
  eng::Color StartColor{1, 1, 1, 1};
  eng::Color StartColor2{1, 1, 1, 1};  // each particle picks between the two
  bool RandomColorBetween = false;
  float Gravity = 0;               // times 9.81, downward
  float Drag = 0;                  // fraction of speed lost per second
  float RateOverTime = 0;          // particles per second while playing
  std::vector<ParticleBurst> Bursts;
  int MaxParticles = 200;
  ParticleShape Shape = ParticleShape::Sphere;
  float ShapeRadius = 0.1f;
  float ConeAngle = 25;            // degrees, cone around +Y
  Vec3 BoxSize{1, 1, 1};
  bool WorldSpace = true;          // false: particles move with the object
  std::vector<eng::Color> ColorOverLifetime;  // evenly spaced keys, multiplies
  std::vector<float> SizeOverLifetime;        // evenly spaced keys, multiplies
  ParticleLook Look = ParticleLook::Soft;
  ParticleBlend Blend = ParticleBlend::Alpha;
  bool UseUnscaledTime = false;
  int Seed = 0;                    // 0: a different sequence per system

  static void Reflect(TypeInfo& t);
  static const std::vector<ParticleSystem*>& All();

  // Starts from the beginning (clears what is there).
  void Play();
  // Stops emitting; with clear the live particles go too.
  void Stop(bool clear = false);
  void Clear();
  bool IsPlaying() const { return _playing; }
  // Playing or still has live particles.
  bool IsAlive() const { return _playing || !_particles.empty(); }
  int ParticleCount() const { return static_cast<int>(_particles.size()); }
  float PlaybackTime() const { return _time; }
  // Advances the simulation by dt seconds (the per-frame update calls this).
  void Simulate(float dt);
  const std::vector<Particle>& Particles() const { return _particles; }

  // Colour and size of a particle now (over-lifetime curves applied).
  eng::Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  // World position of a particle (local-space systems follow the object).
  Vec3 WorldPosition(const Particle& p) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Emit(int count);
  float Rand(Vec2 range);
  std::vector<Particle> _particles;
  std::vector<bool> _burstDone;
  float _time = 0;
  float _emitCarry = 0;
  bool _playing = false;
  std::minstd_rand _rng;
  int _listIndex = -1;
};

}  // namespace eng
