/*
 * Simulates particles on the CPU and supplies their colour, size and world position for drawing.
 * Update passes the scaled or unscaled frame time to Simulate, which first moves and removes live
 * particles and then, while playing, fires bursts and the continuous rate through Emit. Play
 * resets the clock, the burst flags and the random generator, so a run starts afresh. Particles
 * live in world or local space depending on WorldSpace, which Emit and WorldPosition must read
 * alike.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/ComponentList.h"

namespace eng {
namespace {
std::vector<ParticleSystem*>& Systems() {
  static std::vector<ParticleSystem*> l;
  return l;
}
// Gives each Play with Seed 0 a different random sequence; a nonzero Seed repeats the same one.
uint32_t S_SeedCounter = 1;

Color LerpColor(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void ParticleSystem::Reflect(TypeInfo& t) {
  t.Field("Duration", &ParticleSystem::Duration)
      .Field("Looping", &ParticleSystem::Looping)
      .Field("PlayOnEnable", &ParticleSystem::PlayOnEnable)
      .Field("StartDelay", &ParticleSystem::StartDelay)
      .Field("StartLifetime", &ParticleSystem::StartLifetime)
      .Field("StartSpeed", &ParticleSystem::StartSpeed)
      .Field("StartSize", &ParticleSystem::StartSize)
      .Field("StartRotation", &ParticleSystem::StartRotation)
      .Field("SpinSpeed", &ParticleSystem::SpinSpeed)
      .Field("StartColor", &ParticleSystem::StartColor)
      .Field("StartColor2", &ParticleSystem::StartColor2)
      .Field("RandomColorBetween", &ParticleSystem::RandomColorBetween)
      .Field("Gravity", &ParticleSystem::Gravity)
      .Field("Drag", &ParticleSystem::Drag)
      .Field("RateOverTime", &ParticleSystem::RateOverTime)
      .Field("Bursts", &ParticleSystem::Bursts)
      .Field("MaxParticles", &ParticleSystem::MaxParticles)
      .Enum("Shape", &ParticleSystem::Shape,
            {{"Point", 0}, {"Sphere", 1}, {"Hemisphere", 2}, {"Cone", 3}, {"Circle", 4}, {"Box", 5}})
      .Field("ShapeRadius", &ParticleSystem::ShapeRadius)
      .Field("ConeAngle", &ParticleSystem::ConeAngle)
      .Field("BoxSize", &ParticleSystem::BoxSize)
      .Field("WorldSpace", &ParticleSystem::WorldSpace)
      .Field("ColorOverLifetime", &ParticleSystem::ColorOverLifetime)
      .Field("SizeOverLifetime", &ParticleSystem::SizeOverLifetime)
      .Enum("Look", &ParticleSystem::Look,
            {{"Soft", 0}, {"Disc", 1}, {"Square", 2}, {"Spark", 3}, {"Feather", 4}, {"Ring", 5}, {"Star", 6}})
      .Enum("Blend", &ParticleSystem::Blend, {{"Alpha", 0}, {"Additive", 1}})
      .Field("UseUnscaledTime", &ParticleSystem::UseUnscaledTime)
      .Field("Seed", &ParticleSystem::Seed);
}

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Systems(); }

void ParticleSystem::OnEnable() {
  renderdetail::ListAdd(Systems(), this, _listIndex);
  if (PlayOnEnable) Play();
}
void ParticleSystem::OnDisable() {
  Clear();
  _playing = false;
  renderdetail::ListRemove(Systems(), this, _listIndex, [](ParticleSystem* p) -> int& { return p->_listIndex; });
}
void ParticleSystem::OnDestroy() { OnDisable(); }

void ParticleSystem::Play() {
  _rng.seed(Seed != 0 ? static_cast<uint32_t>(Seed) : S_SeedCounter++);
  _particles.clear();
  // One flag per entry of Bursts, matched by index, so that each fires once per cycle.
  _burstDone.assign(Bursts.size(), false);
  _time = 0;
  _emitCarry = 0;
  _playing = true;
}

// Without clear, live particles go on moving and fade out by age, because Simulate handles them
// before it checks _playing.
void ParticleSystem::Stop(bool clear) {
  _playing = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { _particles.clear(); }

// Maps a random u in 0..1 linearly onto the range: {2, 6} with u = 0.25 gives 3. Equal ends give a
// constant.
float ParticleSystem::Rand(Vec2 r) {
  float u = static_cast<float>(_rng() - _rng.min()) / static_cast<float>(_rng.max() - _rng.min());
  return r.x + (r.y - r.x) * u;
}

// Works on a stopped system too, since _playing is not checked. Particles beyond MaxParticles are
// dropped, not queued, and the limit is treated as at least 1.
void ParticleSystem::Emit(int count) {
  Transform* tf = GetTransform();
  Vec3 scale = tf->LossyScale();
  // Speed and size take a single factor, the mean of the axis scales: (1, 2, 3) gives 2.
  float s = (std::abs(scale.x) + std::abs(scale.y) + std::abs(scale.z)) / 3.f;
  Quat rot = tf->Rotation();
  Vec3 origin = tf->Position();
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < std::max(1, MaxParticles); ++i) {
    Vec3 dir(0, 1, 0), pos(0);
    float u = Rand({0, 1}), v = Rand({0, 1});
    switch (Shape) {
      // The small Y offset keeps a draw of exactly zero on all axes from being normalised.
      case ParticleShape::Point: dir = glm::normalize(Vec3(Rand({-1, 1}), Rand({-1, 1}), Rand({-1, 1})) + Vec3(0, 1e-4f, 0)); break;
      case ParticleShape::Sphere:
      case ParticleShape::Hemisphere: {
        // A uniform height z gives directions spread evenly over the sphere's surface; a uniform
        // polar angle would crowd them at the poles. The hemisphere keeps z at 0 or above, towards
        // +Y.
        float z = Shape == ParticleShape::Sphere ? u * 2 - 1 : u;
        float phi = v * 2 * std::numbers::pi_v<float>, r = std::sqrt(std::max(0.f, 1 - z * z));
        dir = Vec3(r * std::cos(phi), z, r * std::sin(phi));
        pos = dir * ShapeRadius * Rand({0, 1});
        break;
      }
      case ParticleShape::Cone: {
        // ConeAngle is measured from the axis to the side. The square root offsets the smaller
        // area near the axis: 30 degrees with u = 0.25 gives 15, not 7.5.
        float a = glm::radians(std::clamp(ConeAngle, 0.f, 89.f)) * std::sqrt(u);
        float phi = v * 2 * std::numbers::pi_v<float>;
        dir = Vec3(std::sin(a) * std::cos(phi), std::cos(a), std::sin(a) * std::sin(phi));
        // The square root spreads start points evenly over the disc. They share phi with the
        // direction, so particles lean away from the centre.
        float rr = ShapeRadius * std::sqrt(Rand({0, 1}));
        pos = Vec3(std::cos(phi) * rr, 0, std::sin(phi) * rr);
        break;
      }
      case ParticleShape::Circle: {
        float phi = v * 2 * std::numbers::pi_v<float>;
        dir = Vec3(std::cos(phi), 0, std::sin(phi));
        pos = dir * ShapeRadius;
        break;
      }
      case ParticleShape::Box:
        pos = Vec3(Rand({-0.5f, 0.5f}) * BoxSize.x, Rand({-0.5f, 0.5f}) * BoxSize.y, Rand({-0.5f, 0.5f}) * BoxSize.z);
        dir = Vec3(0, 1, 0);
        break;
    }
    Particle p;
    float speed = Rand(StartSpeed);
    if (WorldSpace) {
      // In world space the object's pose is applied once, at birth, so particles stay behind when
      // it moves. Local ones keep raw values and follow the transform through WorldPosition.
      p.Position = origin + rot * (pos * scale);
      p.Velocity = rot * dir * speed * s;
    } else {
      p.Position = pos;
      p.Velocity = dir * speed;
    }
    // The minimum keeps Age / Lifetime in ColorOf and SizeOf from dividing by zero.
    p.Lifetime = std::max(0.01f, Rand(StartLifetime));
    p.Size = Rand(StartSize) * (WorldSpace ? s : 1.f);
    p.Rotation = Rand(StartRotation);
    p.Spin = Rand(SpinSpeed);
    p.StartColor = RandomColorBetween ? LerpColor(StartColor, StartColor2, Rand({0, 1})) : StartColor;
    _particles.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Age and move what is alive.
  const float g = Gravity * 9.81f;
  // Drag 2 with dt 0.1 keeps 0.8 of the velocity. The clamp makes a long step stop the particle
  // instead of reversing it.
  const float drag = std::clamp(1.f - Drag * dt, 0.f, 1.f);
  for (auto& p : _particles) {
    p.Age += dt;
    // Y is that of the particle's own space, so local particles fall along the object's down axis.
    p.Velocity.y -= g * dt;
    p.Velocity *= drag;
    p.Position += p.Velocity * dt;
    p.Rotation += p.Spin * dt;
  }
  // Removed before emitting, so the freed places count towards MaxParticles in this same step.
  std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });
  if (!_playing) return;
  // Emit for the time that passed.
  float prev = _time;
  _time += dt;
  float local = _time - StartDelay, prevLocal = prev - StartDelay;
  if (local < 0) return;
  float dur = std::max(Duration, 1e-3f);
  if (Looping && local >= dur) {
    // A new cycle: bursts fire again.
    int cyclesNow = static_cast<int>(local / dur), cyclesPrev = static_cast<int>(std::max(prevLocal, 0.f) / dur);
    // With a duration of 2, a step from 3.9 to 4.1 goes from cycle 1 to cycle 2: the flags reset
    // and local becomes 0.1.
    if (cyclesNow != cyclesPrev) std::fill(_burstDone.begin(), _burstDone.end(), false);
    local = std::fmod(local, dur);
  }
  if (!Looping && local >= dur) {
    // A one-shot system fires the bursts still waiting, even those timed after Duration, and then
    // stops emitting.
    for (size_t i = 0; i < Bursts.size(); ++i)
      if (!_burstDone[i]) {
        _burstDone[i] = true;
        Emit(Bursts[i].Count);
      }
    _playing = false;
    return;
  }
  for (size_t i = 0; i < Bursts.size(); ++i)
    if (!_burstDone[i] && local >= Bursts[i].Time) {
      _burstDone[i] = true;
      Emit(Bursts[i].Count);
    }
  if (RateOverTime > 0) {
    // The min leaves out the part of the step before the delay ended. The fraction carries over: a
    // rate of 10 at 0.016 s adds 0.16 per step, so the seventh step reaches 1.12, emits one and
    // keeps 0.12.
    _emitCarry += RateOverTime * std::min(dt, local + 1e-6f);
    int n = static_cast<int>(_emitCarry);
    _emitCarry -= static_cast<float>(n);
    Emit(n);
  }
}

void ParticleSystem::Update() { Simulate(UseUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

Color ParticleSystem::ColorOf(const Particle& p) const {
  Color c = p.StartColor;
  if (!ColorOverLifetime.empty()) {
    // Keys are evenly spaced over the lifetime. With three keys at 75% of life, t is 1.5, halfway
    // between keys 1 and 2. At the end i and j both stay on the last key.
    float t = std::clamp(p.Age / p.Lifetime, 0.f, 1.f) * static_cast<float>(ColorOverLifetime.size() - 1);
    size_t i = std::min(static_cast<size_t>(t), ColorOverLifetime.size() - 1);
    size_t j = std::min(i + 1, ColorOverLifetime.size() - 1);
    Color k = LerpColor(ColorOverLifetime[i], ColorOverLifetime[j], t - static_cast<float>(i));
    // The gradient multiplies the start colour, so a white key leaves it unchanged.
    c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
  }
  return c;
}

float ParticleSystem::SizeOf(const Particle& p) const {
  if (SizeOverLifetime.empty()) return p.Size;
  float t = std::clamp(p.Age / p.Lifetime, 0.f, 1.f) * static_cast<float>(SizeOverLifetime.size() - 1);
  size_t i = std::min(static_cast<size_t>(t), SizeOverLifetime.size() - 1);
  size_t j = std::min(i + 1, SizeOverLifetime.size() - 1);
  // The curve scales the size drawn at birth: keys {1, 0} at a quarter of the lifetime give 0.75
  // of it.
  return p.Size * (SizeOverLifetime[i] + (SizeOverLifetime[j] - SizeOverLifetime[i]) * (t - static_cast<float>(i)));
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return WorldSpace ? p.Position : GetTransform()->TransformPoint(p.Position);
}

DB_REGISTER_COMPONENT(ParticleSystem);

}  // namespace eng
