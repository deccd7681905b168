#include "game/foundation/Extensions.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game::ext {

void SetActiveSafe(eng::GameObject* go, bool active) {
  if (go && go->ActiveSelf() != active) go->SetActive(active);
}

void SetLayerRecursively(eng::GameObject* go, int layer) {
  if (!go) return;
  go->SetLayer(layer);
  for (eng::Transform* c : go->GetTransform()->Children()) SetLayerRecursively(c->GetGameObject(), layer);
}

eng::GameObject* AddChild(eng::GameObject* parent, const std::string& name) {
  if (!parent) return nullptr;
  eng::GameObject* go = eng::GameObject::Create(name, parent->GetTransform());
  go->SetLayer(parent->Layer());
  return go;
}

eng::GameObject* InstantiateSafe(const eng::GameObject* original, eng::Transform* parent) {
  return original ? eng::World::Instantiate(original, parent) : nullptr;
}

void DestroySafe(eng::Object* o) {
  if (o) eng::World::Destroy(o);
}

void DontDestroyOnLoadSafe(eng::GameObject* go) {
  if (go && eng::Application::IsPlaying()) eng::World::DontDestroyOnLoad(go);
}

#define DB_AXIS_SETTER(Name, Get, Set, Axis) \
  void Name(eng::Transform* t, float v) {    \
    if (!t) return;                          \
    eng::Vec3 p = t->Get();                  \
    p.Axis = v;                              \
    t->Set(p);                               \
  }
DB_AXIS_SETTER(SetPositionX, Position, SetPosition, x)
DB_AXIS_SETTER(SetPositionY, Position, SetPosition, y)
DB_AXIS_SETTER(SetPositionZ, Position, SetPosition, z)
DB_AXIS_SETTER(SetLocalPositionX, LocalPosition, SetLocalPosition, x)
DB_AXIS_SETTER(SetLocalPositionY, LocalPosition, SetLocalPosition, y)
DB_AXIS_SETTER(SetLocalPositionZ, LocalPosition, SetLocalPosition, z)
DB_AXIS_SETTER(SetEulerY, EulerAngles, SetEulerAngles, y)
#undef DB_AXIS_SETTER

void SetLocalScaleXYZ(eng::Transform* t, float s) {
  if (t) t->SetLocalScale(eng::Vec3(s));
}

void TimeScaleMultiply(float f) { eng::Time::SetTimeScale(eng::Time::TimeScale() * f); }
void TimeScaleDivide(float f) {
  if (f != 0) eng::Time::SetTimeScale(eng::Time::TimeScale() / f);
}

bool IsNearlyZero(float v, float eps) { return std::abs(v) < eps; }
bool IsNearlyZero(eng::Vec3 v) { return eng::math::IsZero(v); }

}  // namespace game::ext
