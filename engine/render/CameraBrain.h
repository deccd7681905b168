#pragma once
// Drives the Camera on its object from the virtual cameras (see
// VirtualCamera.h). Runs in LateUpdate so it sees where actors moved this
// frame. The blend eases in and out over BlendTime seconds.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace eng {

class TypeInfo;
class VirtualCamera;

class CameraBrain : public Component {
 public:
  float BlendTime = 0.8f;
  bool IgnoreTimeScale = true;  // blends go on while the game is paused

  static void Reflect(TypeInfo& t);

  VirtualCamera* LiveCamera() const { return _live.Get(); }
  bool IsBlending() const { return _blendLeft > 0; }
  // Jumps to the live camera's framing (ends a running blend).
  void Snap();

  void LateUpdate() override;

 private:
  void Apply(float dt);
  Ref<VirtualCamera> _live;
  Ref<VirtualCamera> _from;  // blending out of this one, while it lives
  Vec3 _fromPos{0};
  Quat _fromRot{1, 0, 0, 0};
  float _fromFov = 60;
  float _blendLeft = 0;
  bool _snapNext = true;
};

}  // namespace eng
