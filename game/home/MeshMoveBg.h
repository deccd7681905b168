#pragma once
// Scrolls the home background: each frame the renderer's "_XDistance" and
// "_YDistance" floats follow the real time since launch (so the background
// moves on while the game is paused), and go back to 0 when it is destroyed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class MeshRenderer;
class TypeInfo;
}  // namespace eng

namespace game {

class MeshMoveBg : public eng::Component {
 public:
  static constexpr const char* C_XFloat = "_XDistance";
  static constexpr const char* C_YFloat = "_YDistance";

  static void Reflect(eng::TypeInfo& t);
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  eng::Ref<eng::MeshRenderer> _meshRenderer;
  eng::Ref<eng::MeshRenderer> _mat;  // the renderer whose own floats move
  float _xSpeed = 1;
  float _ySpeed = 0;
};

}  // namespace game
