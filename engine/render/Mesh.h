#pragma once
// Triangle meshes and the primitive generators. Primitives are unit-sized
// (they fit the box -0.5..0.5) and centred; a MeshRenderer scales them to its
// Size. Triangles wind counter-clockwise seen from outside in right-handed
// terms (cross(b - a, c - a) points out); the renderer sets the GL front face
// to match the engine's left-handed axes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace eng {

struct Vertex {
  Vec3 Position;
  Vec3 Normal;
  Vec2 UV;
};

class Mesh {
 public:
  ~Mesh();
  Mesh() = default;
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::vector<Vertex> Vertices;
  std::vector<uint32_t> Indices;
  std::string Name;

  // Bounding sphere in mesh space.
  Vec3 BoundsCenter{0};
  float BoundsRadius = 0;
  void RecalculateBounds();
  int TriangleCount() const { return static_cast<int>(Indices.size() / 3); }

  // Shared, cached primitives. Names: "box", "sphere", "capsule", "cylinder",
  // "cone", "plane" (a 1x1 quad in the XZ plane facing +Y), "quad" (XY plane
  // facing -Z, toward a camera looking along +Z). capsuleRadius is the cap
  // radius relative to a height of 1 (0 < r <= 0.5). Absent for unknown names.
  static std::shared_ptr<Mesh> Primitive(const std::string& name, int segments = 16, float capsuleRadius = 0.5f);

  static std::shared_ptr<Mesh> CreateBox();
  static std::shared_ptr<Mesh> CreateSphere(int segments);
  static std::shared_ptr<Mesh> CreateCapsule(int segments, float radius);
  static std::shared_ptr<Mesh> CreateCylinder(int segments);
  static std::shared_ptr<Mesh> CreateCone(int segments);
  static std::shared_ptr<Mesh> CreatePlane();
  static std::shared_ptr<Mesh> CreateQuad();

  // GL vertex array (uploaded on first use in the current context).
  unsigned Vao();
  unsigned VertexBuffer() const { return _vbo; }

 private:
  void Upload();
  void Free();
  unsigned _vao = 0, _vbo = 0, _ibo = 0;
  uint64_t _context = 0;
};

}  // namespace eng
