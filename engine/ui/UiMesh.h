#pragma once
// Triangles a UI element draws, in the element's own space (canvas units),
// before they are moved to the world by the element's transform.
#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"

namespace eng {

struct UiVertex {
  Vec3 Pos{0};
  Vec2 Uv{0};
  Vec4 Color{1};
};

class UiMeshBuilder {
 public:
  std::vector<UiVertex> Verts;
  std::vector<uint32_t> Indices;
  // x, y bounds of what AddQuad and AddTriangle added since the last Clear
  // or ResetBounds (min above max while nothing was added).
  Vec2 BoundsMin{1e30f}, BoundsMax{-1e30f};

  void Clear() {
    Verts.clear();
    Indices.clear();
    ResetBounds();
  }
  void ResetBounds() {
    BoundsMin = Vec2(1e30f);
    BoundsMax = Vec2(-1e30f);
  }
  bool Empty() const { return Indices.empty(); }
  // min/max corners; uvMin is the texture point at the upper-left corner
  // (v = 0 is the texture's top row), uvMax at the lower-right one.
  void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec4 color) {
    auto b = static_cast<uint32_t>(Verts.size());
    Verts.push_back({{min.x, min.y, 0}, {uvMin.x, uvMax.y}, color});
    Verts.push_back({{min.x, max.y, 0}, {uvMin.x, uvMin.y}, color});
    Verts.push_back({{max.x, max.y, 0}, {uvMax.x, uvMin.y}, color});
    Verts.push_back({{max.x, min.y, 0}, {uvMax.x, uvMax.y}, color});
    Indices.insert(Indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    BoundsMin = glm::min(BoundsMin, glm::min(min, max));
    BoundsMax = glm::max(BoundsMax, glm::max(min, max));
  }
  void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    auto i = static_cast<uint32_t>(Verts.size());
    Verts.push_back(a);
    Verts.push_back(b);
    Verts.push_back(c);
    Indices.insert(Indices.end(), {i, i + 1, i + 2});
    for (const UiVertex* v : {&a, &b, &c}) {
      BoundsMin = glm::min(BoundsMin, Vec2(v->Pos));
      BoundsMax = glm::max(BoundsMax, Vec2(v->Pos));
    }
  }
};

}  // namespace eng
