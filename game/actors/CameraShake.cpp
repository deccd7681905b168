#include "game/actors/CameraShake.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"

namespace game {

DB_REGISTER_COMPONENT(CameraShake);

void CameraShake::Reflect(eng::TypeInfo& t) {
  t.Field("DecayPerSecond", &CameraShake::DecayPerSecond)
      .Field("MaxOffset", &CameraShake::MaxOffset)
      .Field("MaxRoll", &CameraShake::MaxRoll)
      .Field("Frequency", &CameraShake::Frequency);
}

bool CameraShake::IsShakeOn() { return eng::Prefs::GetInt(C_ShakeFlagKey, 1) != 0; }

CameraShake* CameraShake::OnMainCamera() {
  eng::Camera* main = eng::Camera::Main();
  if (!main) return nullptr;
  CameraShake* s = main->GetGameObject()->GetComponent<CameraShake>();
  return s ? s : main->GetGameObject()->AddComponent<CameraShake>();
}

void CameraShake::AddTraumaToMain(float amount) {
  if (amount <= 0 || !IsShakeOn()) return;
  if (CameraShake* s = OnMainCamera()) s->AddTrauma(amount);
}

void CameraShake::AddTrauma(float amount) {
  // The setting is read per blow, not per frame: it changes in a menu.
  _on = IsShakeOn();
  if (!_on) {
    _trauma = 0;
    return;
  }
  _trauma = std::clamp(_trauma + amount, 0.f, 1.f);
}

namespace {

float Lattice(int32_t i, int seed) {
  uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B1u ^ static_cast<uint32_t>(seed) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF) * 2.f - 1.f;
}

}  // namespace

float CameraShake::Noise(float t, int seed) {
  float f = std::floor(t);
  auto i = static_cast<int32_t>(f);
  float u = t - f;
  float s = u * u * u * (u * (u * 6 - 15) + 10);  // quintic fade: smooth speed at lattice points
  return Lattice(i, seed) + (Lattice(i + 1, seed) - Lattice(i, seed)) * s;
}

void CameraShake::Unapply() {
  if (!_applied) return;
  eng::Transform* t = GetTransform();
  // Position and turn each only when nothing placed them since; otherwise
  // that placement already is the unshaken pose. A follow camera that only
  // moves keeps no roll of an old shake.
  if (t->Position() == _leftPos) t->SetPosition(_leftPos - _offset);
  if (t->Rotation() == _leftRot)
    t->SetRotation(_leftRot * glm::inverse(glm::angleAxis(glm::radians(_roll), eng::Vec3(0, 0, 1))));
  _applied = false;
  _offset = eng::Vec3(0);
  _roll = 0;
}

// Whatever places the camera this frame starts from the unshaken pose.
void CameraShake::Update() { Unapply(); }

void CameraShake::LateUpdate() {
  float dt = eng::Time::UnscaledDeltaTime();
  Unapply();
  if (!_on) _trauma = 0;
  _trauma = std::max(0.f, _trauma - DecayPerSecond * dt);
  if (_trauma <= 0) return;
  _time += dt;
  float shake = _trauma * _trauma;
  float n = _time * Frequency;
  eng::Transform* t = GetTransform();
  eng::Vec3 base = t->Position();
  eng::Quat rot = t->Rotation();
  _offset = (t->Right() * Noise(n, 1) + t->Up() * Noise(n, 2)) * (MaxOffset * shake);
  _roll = MaxRoll * shake * Noise(n, 3);
  t->SetPosition(base + _offset);
  t->SetRotation(rot * glm::angleAxis(glm::radians(_roll), eng::Vec3(0, 0, 1)));
  _leftPos = t->Position();
  _leftRot = t->Rotation();
  _applied = true;
}

void CameraShake::OnDisable() {
  Unapply();
  _trauma = 0;
}

}  // namespace game
