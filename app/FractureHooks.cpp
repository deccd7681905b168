// Physics bursts units into chunks without knowing meshes: the app, which sees
// both modules, tells it how to read a unit's meshes and dress the chunks.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/MeshFracture.h"
#include "engine/render/MeshRenderer.h"

namespace {

const bool kInstalled = [] {
  eng::FractureHooks h;
  h.PieceSource = [](eng::GameObject* t) {
    std::vector<eng::FracturePiece> out;
    for (auto* mr : t->GetComponentsInChildren<eng::MeshRenderer>()) {
      eng::Mat4 m = mr->MeshMatrix();  // unit mesh -> world
      eng::Vec3 axes[3] = {eng::Vec3(m[0]), eng::Vec3(m[1]), eng::Vec3(m[2])};
      eng::Vec3 half(glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2]));
      if (half.x <= 0 || half.y <= 0 || half.z <= 0) continue;
      eng::Quat rot = glm::quat_cast(glm::mat3(axes[0] / half.x, axes[1] / half.y, axes[2] / half.z));
      out.push_back({eng::Vec3(m[3]), half * 0.5f, rot, mr->Color});
    }
    return out;
  };
  h.HideTarget = [](eng::GameObject* t) {
    for (auto* mr : t->GetComponentsInChildren<eng::MeshRenderer>()) mr->SetEnabled(false);
  };
  h.DressChunk = [](eng::GameObject* c, const eng::FracturePiece& p, eng::Vec3 size) {
    auto* mr = c->AddComponent<eng::MeshRenderer>();
    mr->Mesh = "box";
    mr->Size = size;
    mr->Color = p.Tint;
  };
  h.FadeChunk = [](eng::GameObject* c, float a) {
    if (auto* mr = c->GetComponent<eng::MeshRenderer>()) mr->Color.a = a;
  };
  eng::MeshFracture::SetHooks(h);
  return true;
}();

}  // namespace
