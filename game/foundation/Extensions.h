#pragma once
// Null-tolerant helpers over engine objects.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"

namespace game::ext {

// Changes the active flag only when it differs.
void SetActiveSafe(eng::GameObject* go, bool active);
void SetLayerRecursively(eng::GameObject* go, int layer);
// A new child that takes the parent's layer.
eng::GameObject* AddChild(eng::GameObject* parent, const std::string& name);
eng::GameObject* InstantiateSafe(const eng::GameObject* original, eng::Transform* parent = nullptr);
void DestroySafe(eng::Object* o);
// Keeps go across scene loads, only while the game is playing.
void DontDestroyOnLoadSafe(eng::GameObject* go);

void SetPositionX(eng::Transform* t, float v);
void SetPositionY(eng::Transform* t, float v);
void SetPositionZ(eng::Transform* t, float v);
void SetLocalPositionX(eng::Transform* t, float v);
void SetLocalPositionY(eng::Transform* t, float v);
void SetLocalPositionZ(eng::Transform* t, float v);
void SetEulerY(eng::Transform* t, float degrees);
void SetLocalScaleXYZ(eng::Transform* t, float s);

void TimeScaleMultiply(float factor);
void TimeScaleDivide(float factor);

bool IsNearlyZero(float v, float eps = 1e-5f);
bool IsNearlyZero(eng::Vec3 v);  // squared length below 1e-10

}  // namespace game::ext
