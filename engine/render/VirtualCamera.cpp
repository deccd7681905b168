/*
 * Works out a position and rotation for each virtual camera from the transforms it follows and
 * looks at. Enabled cameras sit in a shared list, and UpdateState() eases the position, aims from
 * the result and writes the driven parts back to the object's own transform.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/ComponentList.h"

namespace eng {
namespace {
uint64_t S_NextStamp = 0;
std::vector<VirtualCamera*>& VirtualCameras() {
  static std::vector<VirtualCamera*> l;
  return l;
}
}  // namespace

const std::vector<VirtualCamera*>& VirtualCamera::All() { return VirtualCameras(); }
void VirtualCamera::OnDisable() {
  renderdetail::ListRemove(VirtualCameras(), this, _listIndex, [](VirtualCamera* v) -> int& { return v->_listIndex; });
}
void VirtualCamera::OnDestroy() { OnDisable(); }

void VirtualCamera::Reflect(TypeInfo& t) {
  t.Field("Priority", &VirtualCamera::Priority)
      .Field("Follow", &VirtualCamera::Follow)
      .Field("LookAt", &VirtualCamera::LookAt)
      .Field("FollowOffset", &VirtualCamera::FollowOffset)
      .Field("LookAtOffset", &VirtualCamera::LookAtOffset)
      .Field("FieldOfView", &VirtualCamera::FieldOfView)
      .Field("OrthographicSize", &VirtualCamera::OrthographicSize)
      .Field("Damping", &VirtualCamera::Damping);
}

void VirtualCamera::OnEnable() {
  // Each enable takes a higher stamp, so the latest enabled camera has the highest.
  _stamp = ++S_NextStamp;
  // Makes the next update jump to the target rather than glide from a stale position.
  _hasState = false;
  renderdetail::ListAdd(VirtualCameras(), this, _listIndex);
}

void VirtualCamera::UpdateState(float dt) {
  Transform* own = GetTransform();
  Vec3 target = own->Position();
  // The offset is added along world axes; it does not turn with the followed object.
  if (Transform* f = Follow.Get()) target = f->Position() + FollowOffset;
  if (!_hasState || Damping <= 0 || !Follow) {
    _pos = target;
  } else {
    // Exponential catch-up: about 95 % of the gap closes in Damping seconds.
    float k = 1.f - std::exp(-3.f * dt / Damping);
    // With Damping = 0.5 and dt = 0.1, k = 1 - exp(-0.6), about 0.45 of the gap.
    _pos += (target - _pos) * k;
  }
  if (Transform* l = LookAt.Get()) {
    Vec3 d = l->Position() + LookAtOffset - _pos;
    // A zero direction has no heading, so the current rotation stays.
    _rot = math::IsZero(d) ? own->Rotation() : math::LookRotation(d);
  } else {
    _rot = own->Rotation();
  }
  _hasState = true;
  // Keep the object where its framing is, so it reads right in a scene dump.
  if (Follow) own->SetPosition(_pos);
  if (LookAt) own->SetRotation(_rot);
}

DB_REGISTER_COMPONENT(VirtualCamera);

}  // namespace eng
