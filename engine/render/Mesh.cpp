/*
 * Builds the unit-sized primitive meshes in memory and copies them to GL when they are first
 * drawn. A generator fills vertices and indices through Revolve, Cap or AddQuad, then passes
 * through Finish, which sets the winding from the normals and measures the bounds. Primitive is
 * the shared entry point: it keeps one mesh per name and detail, so equal requests get the same
 * pointer and can be drawn in one batch. The GL names are tied to the renderer's context
 * generation, and Vao uploads again when that number has moved on.
 */
#include "engine/render/Mesh.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <map>
#include <mutex>

#include "engine/render/Renderer.h"

namespace eng {
namespace {


// Makes every triangle face the way its vertex normals point, so each
// generator only has to get the normals right.
void FixWinding(Mesh& m) {
  // The bound i + 2 ignores an incomplete triple at the end and keeps an empty index list out of
  // the loop.
  for (size_t i = 0; i + 2 < m.Indices.size(); i += 3) {
    const Vertex& a = m.Vertices[m.Indices[i]];
    const Vertex& b = m.Vertices[m.Indices[i + 1]];
    const Vertex& c = m.Vertices[m.Indices[i + 2]];
    // The cross product's length is twice the triangle's area, so a triangle without area gives a
    // dot product of 0 below and keeps its order.
    Vec3 face = glm::cross(b.Position - a.Position, c.Position - a.Position);
    if (glm::dot(face, a.Normal + b.Normal + c.Normal) < 0) std::swap(m.Indices[i + 1], m.Indices[i + 2]);
  }
}

// The corners must go round the outline in order, because the quad is split along the diagonal
// from a to c. Either direction will do, since FixWinding turns the triangles afterwards.
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.Indices.insert(m.Indices.end(), {a, b, c, a, c, d});
}

// Rings of a surface of revolution around Y: each ring is (y, radius, ny, nr)
// per row; rows are joined into quads.
struct RingRow {
  // NY and NR are the upward and outward parts of the normal and need not have unit length, since
  // Revolve normalises them. V is the texture coordinate shared by the whole ring.
  float Y, R, NY, NR, V;
};
// Appends to whatever the mesh already holds, so a body and its caps can share one mesh. With seg
// = 16 a row has 17 vertices: the last lies on the first but has u = 1 instead of 0, without which
// the texture would run backwards across the closing strip.
void Revolve(Mesh& m, const std::vector<RingRow>& rows, int seg) {
  uint32_t base = static_cast<uint32_t>(m.Vertices.size());
  for (auto& r : rows)
    for (int j = 0; j <= seg; ++j) {
      float phi = 2 * std::numbers::pi_v<float> * j / seg;
      float cx = std::cos(phi), cz = std::sin(phi);
      Vec3 n = Vec3(cx * r.NR, r.NY, cz * r.NR);
      float len = glm::length(n);
      // A row whose normal is zero gets an upward one instead of a division by zero.
      m.Vertices.push_back({Vec3(cx * r.R, r.Y, cz * r.R), len > 0 ? n / len : Vec3(0, 1, 0),
                            Vec2(static_cast<float>(j) / seg, r.V)});
    }
  uint32_t stride = static_cast<uint32_t>(seg + 1);
  for (size_t i = 0; i + 1 < rows.size(); ++i)
    for (int j = 0; j < seg; ++j) {
      // Vertex a is column j of row i and b is the one below it in the next row. The extra seam
      // vertex makes a + 1 and b + 1 valid for the last column too.
      uint32_t a = base + static_cast<uint32_t>(i) * stride + j;
      uint32_t b = a + stride;
      // Beside a pole (a ring of no radius) half of each quad has no area:
      // one triangle does.
      if (std::abs(rows[i].R) < 1e-5f) m.Indices.insert(m.Indices.end(), {a, b, b + 1});
      else if (std::abs(rows[i + 1].R) < 1e-5f) m.Indices.insert(m.Indices.end(), {a, b, a + 1});
      else AddQuad(m, a, b, b + 1, a + 1);
    }
}

// A fan of seg triangles round a centre vertex. The rim gets its own vertices with the flat normal
// ny; sharing those of the side would smooth the shading over the hard edge.
void Cap(Mesh& m, float y, float ny, int seg) {
  uint32_t centre = static_cast<uint32_t>(m.Vertices.size());
  m.Vertices.push_back({Vec3(0, y, 0), Vec3(0, ny, 0), Vec2(0.5f, 0.5f)});
  for (int j = 0; j <= seg; ++j) {
    float phi = 2 * std::numbers::pi_v<float> * j / seg;
    m.Vertices.push_back({Vec3(std::cos(phi) * 0.5f, y, std::sin(phi) * 0.5f), Vec3(0, ny, 0),
                          Vec2(0.5f + std::cos(phi) * 0.5f, 0.5f + std::sin(phi) * 0.5f)});
  }
  // The last triangle uses rim vertices seg - 1 and seg, and the latter repeats the first position
  // to close the disc.
  for (int j = 0; j < seg; ++j) m.Indices.insert(m.Indices.end(), {centre, centre + 1 + j, centre + 2 + j});
}

// Winding and bounds depend on the final vertices, so this must be the last step of a generator.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const std::string& name) {
  m->Name = name;
  FixWinding(*m);
  m->RecalculateBounds();
  return m;
}

}  // namespace

Mesh::~Mesh() { Free(); }

void Mesh::Free() {
  // Names are deleted only in the context generation that made them. In a later one the same
  // numbers may belong to other objects, so they are just forgotten.
  if (Renderer::HasContext() && _context == Renderer::ContextGeneration()) {
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
  }
  _vao = _vbo = _ibo = 0;
}

void Mesh::RecalculateBounds() {
  if (Vertices.empty()) {
    BoundsCenter = Vec3(0);
    BoundsRadius = 0;
    return;
  }
  // The centre is the middle of the axis-aligned box and the radius reaches the farthest vertex.
  // The sphere encloses the mesh but need not be the smallest possible one. The unit box gives
  // centre 0 and radius sqrt(0.75), about 0.866.
  Vec3 lo(1e30f), hi(-1e30f);
  for (auto& v : Vertices) {
    lo = glm::min(lo, v.Position);
    hi = glm::max(hi, v.Position);
  }
  BoundsCenter = (lo + hi) * 0.5f;
  BoundsRadius = 0;
  for (auto& v : Vertices) BoundsRadius = std::max(BoundsRadius, glm::length(v.Position - BoundsCenter));
}

// Returns 0 without a context. The upload happens once per context generation, so changes to
// Vertices or Indices after it do not reach the GL buffers.
unsigned Mesh::Vao() {
  if (!Renderer::HasContext()) return 0;
  if (!_vao || _context != Renderer::ContextGeneration()) Upload();
  return _vao;
}

void Mesh::Upload() {
  // Old names are dropped without deletion: they are either 0 already or from an earlier context
  // generation.
  _vao = _vbo = _ibo = 0;
  _context = Renderer::ContextGeneration();
  glGenVertexArrays(1, &_vao);
  glBindVertexArray(_vao);
  glGenBuffers(1, &_vbo);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Vertices.size() * sizeof(Vertex)), Vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &_ibo);
  // The vertex array records the index buffer binding, so this has to happen while _vao is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(Indices.size() * sizeof(uint32_t)), Indices.data(),
               GL_STATIC_DRAW);
  // Slots 0 to 2 are position, normal and UV, matching the layout locations in the renderer's
  // shaders. Slots from 3 on are left for its per-instance data.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, Position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, Normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, UV)));
  glBindVertexArray(0);
}

std::shared_ptr<Mesh> Mesh::CreateBox() {
  auto m = std::make_shared<Mesh>();
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (auto n : normals) {
    // The first edge direction must not be parallel to n, or the cross product below would vanish.
    // Faces along Y therefore use X and the others use Y.
    Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Vec3 v = glm::cross(n, u);
    // Each face has four vertices of its own, 24 in all, so the normals stay flat and the edges
    // sharp.
    uint32_t b = static_cast<uint32_t>(m->Vertices.size());
    Vec3 c = n * 0.5f;
    m->Vertices.push_back({c - u * 0.5f - v * 0.5f, n, {0, 0}});
    m->Vertices.push_back({c + u * 0.5f - v * 0.5f, n, {1, 0}});
    m->Vertices.push_back({c + u * 0.5f + v * 0.5f, n, {1, 1}});
    m->Vertices.push_back({c - u * 0.5f + v * 0.5f, n, {0, 1}});
    AddQuad(*m, b, b + 1, b + 2, b + 3);
  }
  return Finish(m, "box");
}

std::shared_ptr<Mesh> Mesh::CreateSphere(int seg) {
  seg = std::clamp(seg, 4, 64);
  int rings = std::max(3, seg / 2);
  std::vector<RingRow> rows;
  for (int i = 0; i <= rings; ++i) {
    // The angle runs from the top pole to the bottom one. With seg = 16 there are 8 bands and 9
    // rows, giving 16 triangles in each polar band and 32 in each of the 6 between, 224 in total.
    float th = std::numbers::pi_v<float> * i / rings;
    rows.push_back({0.5f * std::cos(th), 0.5f * std::sin(th), std::cos(th), std::sin(th), 1.f - float(i) / rings});
  }
  auto m = std::make_shared<Mesh>();
  Revolve(*m, rows, seg);
  return Finish(m, "sphere");
}

std::shared_ptr<Mesh> Mesh::CreateCapsule(int seg, float k) {
  seg = std::clamp(seg, 4, 64);
  k = std::clamp(k, 0.01f, 0.5f);
  int half = std::max(2, seg / 4);
  std::vector<RingRow> rows;
  // Unit space: radius 0.5 in x/z, caps k high in y; normals are chosen so
  // that after the renderer's Size scale the caps shade as round.
  auto row = [&](float th, float yc) {
    // This is the normal of an ellipsoid with radii 0.5 and k, scaled by a half. For k = 0.25 the
    // upward part is doubled, as the cap is flatter than a hemisphere until Size stretches it.
    float ny = std::cos(th) / (2 * k), nr = std::sin(th);
    rows.push_back({yc + k * std::cos(th), 0.5f * std::sin(th), ny, nr, 0.5f + yc + k * std::cos(th)});
  };
  // The equator row is made twice, once at the end of the upper cap and once at the start of the
  // lower one. The quads between those two rows are the straight wall; at k = 0.5 they have no
  // height.
  for (int i = 0; i <= half; ++i) row(std::numbers::pi_v<float> * 0.5f * i / half, 0.5f - k);
  for (int i = 0; i <= half; ++i) row(std::numbers::pi_v<float> * 0.5f + std::numbers::pi_v<float> * 0.5f * i / half, -(0.5f - k));
  auto m = std::make_shared<Mesh>();
  Revolve(*m, rows, seg);
  return Finish(m, "capsule");
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(int seg) {
  seg = std::clamp(seg, 3, 64);
  auto m = std::make_shared<Mesh>();
  Revolve(*m, {{0.5f, 0.5f, 0, 1, 1}, {-0.5f, 0.5f, 0, 1, 0}}, seg);
  Cap(*m, 0.5f, 1, seg);
  Cap(*m, -0.5f, -1, seg);
  return Finish(m, "cylinder");
}

// The apex is a ring of radius 0 rather than one vertex, so each side triangle's tip keeps a
// normal pointing its own way.
std::shared_ptr<Mesh> Mesh::CreateCone(int seg) {
  seg = std::clamp(seg, 3, 64);
  auto m = std::make_shared<Mesh>();
  // Side normal of a cone of radius 0.5 and height 1: (cos, 0.5, sin).
  Revolve(*m, {{0.5f, 0.0f, 0.5f, 1, 1}, {-0.5f, 0.5f, 0.5f, 1, 0}}, seg);
  Cap(*m, -0.5f, -1, seg);
  return Finish(m, "cone");
}

std::shared_ptr<Mesh> Mesh::CreatePlane() {
  auto m = std::make_shared<Mesh>();
  Vec3 n(0, 1, 0);
  m->Vertices = {{{-0.5f, 0, -0.5f}, n, {0, 1}}, {{0.5f, 0, -0.5f}, n, {1, 1}},
                 {{0.5f, 0, 0.5f}, n, {1, 0}}, {{-0.5f, 0, 0.5f}, n, {0, 0}}};
  // The order 0, 1, 2 gives a cross product of (0, -1, 0), against the upward normal, so Finish
  // swaps the indices of both triangles.
  AddQuad(*m, 0, 1, 2, 3);
  return Finish(m, "plane");
}

std::shared_ptr<Mesh> Mesh::CreateQuad() {
  auto m = std::make_shared<Mesh>();
  Vec3 n(0, 0, -1);
  // The bottom edge has v = 1 and the top edge v = 0, since textures store their top row first.
  m->Vertices = {{{-0.5f, -0.5f, 0}, n, {0, 1}}, {{0.5f, -0.5f, 0}, n, {1, 1}},
                 {{0.5f, 0.5f, 0}, n, {1, 0}}, {{-0.5f, 0.5f, 0}, n, {0, 0}}};
  AddQuad(*m, 0, 1, 2, 3);
  return Finish(m, "quad");
}

// The cache holds a reference to each mesh it made, so primitives are never freed while it exists.
// Callers share them and must not alter their vertices.
std::shared_ptr<Mesh> Mesh::Primitive(const std::string& name, int segments, float capsuleRadius) {
  static std::map<std::string, std::shared_ptr<Mesh>> cache;
  segments = std::clamp(segments, 3, 64);
  std::string key = name;
  if (name == "sphere" || name == "cylinder" || name == "cone") key += "/" + std::to_string(segments);
  if (name == "capsule") {
    // Radii are quantised so similar capsules share one mesh (and one batch).
    int q = static_cast<int>(std::lround(std::clamp(capsuleRadius, 0.01f, 0.5f) * 50));
    // The radius is rebuilt from the rounded step so that the mesh agrees with its key. Steps are
    // 0.02 wide: 0.304 * 50 = 15.2 becomes step 15, which is 0.3.
    capsuleRadius = q / 50.f;
    key += "/" + std::to_string(segments) + "/" + std::to_string(q);
  }
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<Mesh> m;
  if (name == "box" || name == "cube") m = CreateBox();
  else if (name == "sphere") m = CreateSphere(segments);
  else if (name == "capsule") m = CreateCapsule(segments, capsuleRadius);
  else if (name == "cylinder") m = CreateCylinder(segments);
  else if (name == "cone") m = CreateCone(segments);
  else if (name == "plane") m = CreatePlane();
  else if (name == "quad") m = CreateQuad();
  // An unknown name leaves m null, and that result is returned without being stored.
  if (m) cache[key] = m;
  return m;
}

}  // namespace eng
