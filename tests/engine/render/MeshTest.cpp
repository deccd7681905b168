// The primitive generators: closed surfaces with no empty triangles, at
// every level of detail the renderer picks.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/Mesh.h"

namespace {

using namespace eng;

using Key = std::tuple<long, long, long>;
Key At(Vec3 p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }

TEST(MeshTest, RoundPrimitivesAreClosedAndHaveNoEmptyTriangles) {
  for (const char* name : {"sphere", "capsule", "cylinder", "cone"})
    for (int seg : {4, 6, 8, 16, 24}) {
      auto m = Mesh::Primitive(name, seg, 0.3f);
      ASSERT_TRUE(m) << name;
      ASSERT_GT(m->TriangleCount(), 0) << name;
      // Edges by position (seams and poles repeat positions): each one
      // borders exactly two triangles when nothing is open.
      std::map<std::pair<Key, Key>, int> edges;
      for (size_t i = 0; i < m->Indices.size(); i += 3) {
        Vec3 p[3];
        for (int k = 0; k < 3; ++k) p[k] = m->Vertices[m->Indices[i + k]].Position;
        float area = 0.5f * glm::length(glm::cross(p[1] - p[0], p[2] - p[0]));
        EXPECT_GT(area, 1e-6f) << name << " " << seg << " triangle " << i / 3;
        for (int k = 0; k < 3; ++k) {
          Key a = At(p[k]), b = At(p[(k + 1) % 3]);
          ++edges[a < b ? std::make_pair(a, b) : std::make_pair(b, a)];
        }
      }
      int open = 0;
      for (const auto& [e, n] : edges) open += n != 2;
      EXPECT_EQ(open, 0) << name << " " << seg;
    }
}

}  // namespace
