/*
 * Each LateUpdate picks one virtual camera, updates the states of those in VirtualCamera::All(),
 * and writes the chosen framing to its own transform and, when there is one, its Camera. When the
 * choice changes, the current pose and field of view are stored as the start of a blend, and
 * _blendLeft counts down the seconds until the new framing is reached. Snap only sets state, so
 * the jump shows at the next Apply that finds a candidate.
 */
#include "engine/render/CameraBrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

namespace eng {

void CameraBrain::Reflect(TypeInfo& t) {
  t.Field("BlendTime", &CameraBrain::BlendTime).Field("IgnoreTimeScale", &CameraBrain::IgnoreTimeScale);
}

void CameraBrain::Snap() {
  _snapNext = true;
  _blendLeft = 0;
}

void CameraBrain::LateUpdate() { Apply(IgnoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void CameraBrain::Apply(float dt) {
  // The live camera: highest priority, then the one enabled last.
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : VirtualCamera::All()) {
    if (v->IsPendingDestroy()) continue;
    if (!best || v->Priority > best->Priority ||
        (v->Priority == best->Priority && v->ActivationStamp() > best->ActivationStamp()))
      best = v;
  }
  if (!best) return;
  for (VirtualCamera* v : VirtualCamera::All()) v->UpdateState(dt);
  Transform* t = GetTransform();
  Camera* cam = GetComponent<Camera>();
  if (best != _live.Get()) {
    bool first = !_live && _snapNext;
    // A blend interrupted half-way starts again from where the camera is.
    _from = (_blendLeft > 0 || !_live) ? Ref<VirtualCamera>() : _live;
    // Read before the transform is written below, so the blend starts from last frame's view.
    _fromPos = t->Position();
    _fromRot = t->Rotation();
    _fromFov = cam ? cam->FieldOfView : best->FieldOfView;
    _live = best;
    _blendLeft = (first || BlendTime <= 0) ? 0 : BlendTime;
  }
  if (_snapNext) {
    _snapNext = false;
    _blendLeft = 0;
  }
  Vec3 pos = best->StatePosition();
  Quat rot = best->StateRotation();
  float fov = best->FieldOfView;
  if (_blendLeft > 0) {
    _blendLeft = std::max(0.f, _blendLeft - dt);
    // With BlendTime 0.8 and 0.6 left, u is 0.25 and e is 0.0625 * 2.5, about 0.16. At _blendLeft
    // 0, e is 1 and the new framing holds exactly.
    float u = 1.f - _blendLeft / BlendTime;
    float e = u * u * (3 - 2 * u);  // ease in and out
    Vec3 fp = _fromPos;
    Quat fr = _fromRot;
    float ff = _fromFov;
    if (VirtualCamera* f = _from.Get()) {
      // The camera blended out of keeps following its target meanwhile.
      if (!f->IsActiveAndEnabled()) f->UpdateState(dt);
      fp = f->StatePosition();
      fr = f->StateRotation();
      ff = f->FieldOfView;
    }
    pos = glm::mix(fp, pos, e);
    rot = glm::slerp(fr, rot, e);
    fov = ff + (fov - ff) * e;
  }
  t->SetPosition(pos);
  t->SetRotation(rot);
  if (cam) {
    cam->FieldOfView = fov;
    if (cam->Orthographic) cam->OrthographicSize = best->OrthographicSize;
  }
}

DB_REGISTER_COMPONENT(CameraBrain);

}  // namespace eng
