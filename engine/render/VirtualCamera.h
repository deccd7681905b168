#pragma once
// A camera framing that a CameraBrain can take over. The brain follows the
// live virtual camera: the enabled one with the highest Priority (among
// equals, the one enabled last). When the live camera changes, the brain
// blends from where it is to the new framing.
//
// With Follow set the framing sits at Follow's position + FollowOffset (in
// world axes) and, with LookAt set, looks at LookAt's position + LookAtOffset;
// otherwise it is the virtual camera's own transform.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace eng {

class Transform;
class TypeInfo;

class VirtualCamera : public Component {
 public:
  int Priority = 10;
  Ref<Transform> Follow;
  Ref<Transform> LookAt;
  Vec3 FollowOffset{0, 8, -7};
  Vec3 LookAtOffset{0, 0.5f, 0};
  float FieldOfView = 50;
  float OrthographicSize = 5;
  float Damping = 0;  // seconds to catch up with Follow; 0 sticks to it

  static void Reflect(TypeInfo& t);

  // The framing this frame (updated by the brain before it reads it).
  Vec3 StatePosition() const { return _pos; }
  Quat StateRotation() const { return _rot; }
  void UpdateState(float dt);
  // Order in which virtual cameras were last enabled (higher = later).
  uint64_t ActivationStamp() const { return _stamp; }

  // Every enabled virtual camera on an active object.
  static const std::vector<VirtualCamera*>& All();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int _listIndex = -1;
  Vec3 _pos{0};
  Quat _rot{1, 0, 0, 0};
  bool _hasState = false;
  uint64_t _stamp = 0;
};

}  // namespace eng
