#pragma once
// Draws a primitive mesh with a simple material at its object's transform.
//
//   {"type": "MeshRenderer", "Mesh": "sphere", "Size": [0.5, 0.4, 0.6],
//    "Color": "#ffd23f", "Lit": true, "CastShadow": true}
//
// Size is the mesh's extent along x, y, z in the object's space (a capsule
// keeps round caps: its radius is Size.x / 2, its height Size.y). Offset moves
// the mesh centre in the object's space. A Color alpha below 1 draws it in the
// transparent pass.
//
// A material may scroll its texture: OffsetXFloat / OffsetYFloat name two of
// its floats (set with SetFloat) that shift the texture coordinates; the
// texture then repeats.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace eng {

class TypeInfo;

class MeshRenderer : public Component {
 public:
  std::string Mesh = "box";
  Vec3 Size{1, 1, 1};
  Vec3 Offset{0, 0, 0};
  int Segments = 16;
  eng::Color Color{1, 1, 1, 1};
  std::string Texture;  // optional resource path of an image
  bool Lit = true;
  float Specular = 0;   // strength of a highlight (eyes, metal)
  float Emission = 0;   // 0..1 of the colour added regardless of light
  bool CastShadow = true;
  bool ReceiveShadow = true;
  std::string OffsetXFloat;  // names of the floats that scroll the texture
  std::string OffsetYFloat;

  static void Reflect(TypeInfo& t);

  // The renderer's own material floats (0 until set).
  void SetFloat(const std::string& name, float value) { _floats[name] = value; }
  float GetFloat(const std::string& name) const;
  // The texture coordinates' shift from the offset floats.
  Vec2 TextureOffset() const;

  // The mesh and texture resolved from the fields (cached until they change).
  // maxSegments > 0 caps the segments (the renderer's level of detail).
  std::shared_ptr<eng::Mesh> ResolvedMesh(int maxSegments = 0);
  // Whether the mesh's detail depends on Segments (round primitives).
  bool HasSegments() const;
  std::shared_ptr<eng::Texture> ResolvedTexture();
  // Object-to-world matrix including Size and Offset.
  Mat4 MeshMatrix() const;

  // Every enabled renderer on an active object (the renderer's draw list).
  static const std::vector<MeshRenderer*>& All();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Lod {
    int Segments = 0;
    std::shared_ptr<eng::Mesh> Mesh;
  };
  std::vector<Lod> _lods;  // meshes by segment count, for the current fields
  std::string _lodMesh;
  int _lodSegments = -1;
  float _lodCapsule = -1;
  std::shared_ptr<eng::Texture> _texture;
  std::string _texturePath;
  std::map<std::string, float> _floats;
  int _listIndex = -1;
};

}  // namespace eng
