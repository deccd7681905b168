/*
 * Derives both scroll offsets from the clock instead of adding a step per frame. Awake settles
 * which renderer to write to, Update writes to it and OnDestroy clears it.
 */
#include "game/home/MeshMoveBg.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace game {

DB_REGISTER_COMPONENT(MeshMoveBg);

void MeshMoveBg::Reflect(eng::TypeInfo& t) {
  t.Field("_meshRenderer", &MeshMoveBg::_meshRenderer)
      .Field("_xSpeed", &MeshMoveBg::_xSpeed)
      .Field("_ySpeed", &MeshMoveBg::_ySpeed);
}

// An assigned renderer wins over the one on this object. With neither, _mat stays empty and Update
// returns early.
void MeshMoveBg::Awake() {
  // Each renderer holds its own floats, so moving them touches no other mesh.
  _mat = _meshRenderer ? _meshRenderer : eng::Ref<eng::MeshRenderer>(GetComponent<eng::MeshRenderer>());
}

void MeshMoveBg::Update() {
  eng::MeshRenderer* mat = _mat.Get();
  if (!mat) return;
  const float t = static_cast<float>(eng::Time::RealtimeSinceStartup());
  mat->SetFloat(C_XFloat, t * _xSpeed);
  mat->SetFloat(C_YFloat, t * _ySpeed);
}

void MeshMoveBg::OnDestroy() {
  if (eng::MeshRenderer* mat = _mat.Get()) {
    mat->SetFloat(C_XFloat, 0);
    mat->SetFloat(C_YFloat, 0);
  }
}

}  // namespace game
