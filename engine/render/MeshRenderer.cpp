#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/ComponentList.h"
#include "engine/resources/Resources.h"

namespace eng {
namespace {
std::vector<MeshRenderer*>& List() {
  static std::vector<MeshRenderer*> l;
  return l;
}
}  // namespace

void MeshRenderer::Reflect(TypeInfo& t) {
  t.Field("Mesh", &MeshRenderer::Mesh)
      .Field("Size", &MeshRenderer::Size)
      .Field("Offset", &MeshRenderer::Offset)
      .Field("Segments", &MeshRenderer::Segments)
      .Field("Color", &MeshRenderer::Color)
      .Field("Texture", &MeshRenderer::Texture)
      .Field("Lit", &MeshRenderer::Lit)
      .Field("Specular", &MeshRenderer::Specular)
      .Field("Emission", &MeshRenderer::Emission)
      .Field("CastShadow", &MeshRenderer::CastShadow)
      .Field("ReceiveShadow", &MeshRenderer::ReceiveShadow);
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return List(); }

void MeshRenderer::OnEnable() { renderdetail::ListAdd(List(), this, _listIndex); }
void MeshRenderer::OnDisable() {
  renderdetail::ListRemove(List(), this, _listIndex, [](MeshRenderer* m) -> int& { return m->_listIndex; });
}
void MeshRenderer::OnDestroy() { OnDisable(); }

std::shared_ptr<eng::Mesh> MeshRenderer::ResolvedMesh() {
  float capsule = Size.y > 0 ? (Size.x * 0.5f) / Size.y : 0.5f;
  std::string key = Mesh + "/" + std::to_string(Segments) + (Mesh == "capsule" ? "/" + std::to_string(capsule) : "");
  if (key != _meshKey) {
    _meshKey = key;
    _mesh = Mesh::Primitive(Mesh, Segments, capsule);
    if (!_mesh) Log::Error("unknown mesh '" + Mesh + "' on " + Name());
  }
  return _mesh;
}

std::shared_ptr<eng::Texture> MeshRenderer::ResolvedTexture() {
  if (Texture != _texturePath) {
    _texturePath = Texture;
    _texture = Texture.empty() ? nullptr : Resources::Load<eng::Texture>(Texture);
    if (!Texture.empty() && !_texture) Log::Error("missing texture '" + Texture + "' on " + Name());
  }
  return _texture;
}

Mat4 MeshRenderer::MeshMatrix() const {
  Mat4 m = GetTransform()->LocalToWorldMatrix();
  m = glm::translate(m, Offset);
  return glm::scale(m, Size);
}

DB_REGISTER_COMPONENT(MeshRenderer);

}  // namespace eng
