/*
 * Holds the drawable description of an object and turns its fields into a mesh, a texture and a
 * matrix on request. Enabled renderers register in a shared list that All returns. The resolved
 * resources are cached beside the field values they came from, so changing a public field takes
 * effect at the next Resolved call.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/ComponentList.h"
#include "engine/resources/Resources.h"

namespace eng {
namespace {
std::vector<MeshRenderer*>& Renderers() {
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
      .Field("ReceiveShadow", &MeshRenderer::ReceiveShadow)
      .Field("OffsetXFloat", &MeshRenderer::OffsetXFloat)
      .Field("OffsetYFloat", &MeshRenderer::OffsetYFloat);
}

float MeshRenderer::GetFloat(const std::string& name) const {
  auto it = _floats.find(name);
  return it == _floats.end() ? 0.f : it->second;
}

Vec2 MeshRenderer::TextureOffset() const {
  return {OffsetXFloat.empty() ? 0.f : GetFloat(OffsetXFloat), OffsetYFloat.empty() ? 0.f : GetFloat(OffsetYFloat)};
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Renderers(); }

void MeshRenderer::OnEnable() { renderdetail::ListAdd(Renderers(), this, _listIndex); }
void MeshRenderer::OnDisable() {
  renderdetail::ListRemove(Renderers(), this, _listIndex, [](MeshRenderer* m) -> int& { return m->_listIndex; });
}
void MeshRenderer::OnDestroy() { OnDisable(); }

bool MeshRenderer::HasSegments() const {
  return Mesh == "sphere" || Mesh == "capsule" || Mesh == "cylinder" || Mesh == "cone";
}

std::shared_ptr<eng::Mesh> MeshRenderer::ResolvedMesh(int maxSegments) {
  // The cap radius relative to the height: Size (0.5, 2, 0.5) gives 0.125. A height of zero or
  // less falls back to 0.5 and avoids the division.
  float capsule = Size.y > 0 ? (Size.x * 0.5f) / Size.y : 0.5f;
  // The capsule ratio counts only for capsules, so resizing another shape keeps its cached meshes.
  if (Mesh != _lodMesh || Segments != _lodSegments || (Mesh == "capsule" && capsule != _lodCapsule)) {
    _lods.clear();
    _lodMesh = Mesh;
    _lodSegments = Segments;
    _lodCapsule = capsule;
  }
  int seg = Segments;
  if (maxSegments > 0 && HasSegments()) seg = std::max(3, std::min(seg, maxSegments));
  // Shapes without segments use the key 0, so every detail level shares one entry.
  if (!HasSegments()) seg = 0;
  for (auto& l : _lods)
    if (l.Segments == seg) return l.Mesh;
  auto m = Mesh::Primitive(Mesh, seg > 0 ? seg : Segments, capsule);
  if (!m && _lods.empty()) Log::Error("unknown mesh '" + Mesh + "' on " + Name());
  // A null result is stored too, so an unknown name is logged once and not looked up again until a
  // field changes.
  _lods.push_back({seg, m});
  return m;
}

std::shared_ptr<eng::Texture> MeshRenderer::ResolvedTexture() {
  if (Texture != _texturePath) {
    // Recorded before loading, so a missing image is not retried on every call.
    _texturePath = Texture;
    _texture = Texture.empty() ? nullptr : Resources::Load<eng::Texture>(Texture);
    if (!Texture.empty() && !_texture) Log::Error("missing texture '" + Texture + "' on " + Name());
    // A scrolled texture wraps around instead of smearing its edge.
    if (_texture && (!OffsetXFloat.empty() || !OffsetYFloat.empty())) _texture->SetWrap(TextureWrap::Repeat);
  }
  return _texture;
}

Mat4 MeshRenderer::MeshMatrix() const {
  Mat4 m = GetTransform()->LocalToWorldMatrix();
  // The matrices apply to a vertex in reverse order: Size, then Offset, then the object's
  // transform. Offset is therefore not multiplied by Size.
  m = glm::translate(m, Offset);
  return glm::scale(m, Size);
}

DB_REGISTER_COMPONENT(MeshRenderer);

}  // namespace eng
