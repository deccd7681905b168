#pragma once
// A directional light along its transform's +Z, and the scene's ambient
// light. Shading is soft (wrapped diffuse with a sky/ground ambient); the
// first enabled light with Shadows casts a shadow map around the main
// camera's view of the ground.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace eng {

class TypeInfo;

enum class LightShadows { None = 0, Soft = 1 };

class Light : public Component {
 public:
  eng::Color Color{1, 0.96f, 0.9f, 1};
  float Intensity = 1;
  int CullingMask = -1;           // layers it lights
  LightShadows Shadows = LightShadows::Soft;
  float ShadowStrength = 0.65f;   // 0 none .. 1 black
  float ShadowDistance = 24;      // diameter of the shadowed area

  static void Reflect(TypeInfo& t);
  static const std::vector<Light*>& All();

  Vec3 Direction() const;  // where the light travels

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int _listIndex = -1;
};

// Ambient light of the current scene: the last enabled one wins; without one
// a soft blue-sky default is used.
class AmbientLight : public Component {
 public:
  eng::Color Sky{0.62f, 0.68f, 0.8f, 1};
  eng::Color Ground{0.42f, 0.38f, 0.34f, 1};
  static void Reflect(TypeInfo& t);
  static AmbientLight* Current();
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
