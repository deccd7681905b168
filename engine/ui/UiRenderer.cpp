#include "engine/ui/UiRenderer.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

struct GpuVertex {
  float Pos[3];
  float Uv[2];
  float Color[4];
  float Clip[4];
  float Plain;  // 1: plain colour, the batch's texture is not sampled
};

struct Batch {
  std::shared_ptr<Texture> Tex;  // absent: only plain colours
  Mat4 ViewProj;
  uint32_t First = 0, Count = 0;
};

// One graphic's share of the frame: its indices (into the frame's mesh) and
// where it lands on screen.
struct Piece {
  std::shared_ptr<Texture> Tex;
  Texture* Key = nullptr;  // the batch it may join (a plain colour takes the one below it)
  uint64_t Serial = 0;     // Key's serial: ties sort the same in every run
  Mat4 ViewProj;
  uint32_t FirstIndex = 0, IndexCount = 0;
  Vec2 Lo, Hi;  // screen bounds in normalised device units
  int Run = 0;    // pieces of one projection in a row
  int Depth = 0;  // layers of other textures below it
};

// Renderer state: the frame's buffers, batches and GL objects.
struct RState {
  std::vector<GpuVertex> Verts;
  std::vector<uint32_t> Indices;
  std::vector<Batch> Batches;
  std::vector<Piece> Pieces;
  std::vector<int> Order;
  UiMeshBuilder Mesh;  // the frame's triangles in each element's own space
  UiDrawStats Stats;
  std::unique_ptr<Shader> Program;
  unsigned Vao = 0, Vbo = 0, Ebo = 0;
  uint64_t Context = 0;
  bool Failed = false;
};
RState& R() {
  static RState r;
  return r;
}

const char* C_Vs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
layout(location = 4) in float aPlain;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vClip;
out float vPlain;
void main() {
  vUv = aUv;
  vColor = aColor;
  vClip = aClip;
  vPlain = aPlain;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* C_Fs = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vClip;
in float vPlain;
uniform sampler2D uTex;
uniform vec2 uAreaOrigin;  // the game area's corner in the window
out vec4 fragColor;
void main() {
  // Clips are in the game area's pixels, fragments in the window's.
  vec2 p = gl_FragCoord.xy - uAreaOrigin;
  if (vClip.z > vClip.x && (p.x < vClip.x || p.y < vClip.y || p.x > vClip.z || p.y > vClip.w))
    discard;
  fragColor = mix(texture(uTex, vUv), vec4(1.0), vPlain) * vColor;
}
)";

bool EnsureGl() {
  RState& r = R();
  if (r.Program && r.Context == Renderer::ContextGeneration()) return true;
  if (r.Failed && r.Context == Renderer::ContextGeneration()) return false;
  r.Context = Renderer::ContextGeneration();
  r.Program = Shader::Compile("ui", C_Vs, C_Fs);
  if (!r.Program) {
    r.Failed = true;
    Log::Error("ui: the UI shader did not compile; the UI is not drawn");
    return false;
  }
  glGenVertexArrays(1, &r.Vao);
  glGenBuffers(1, &r.Vbo);
  glGenBuffers(1, &r.Ebo);
  glBindVertexArray(r.Vao);
  glBindBuffer(GL_ARRAY_BUFFER, r.Vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.Ebo);
  auto attr = [](int loc, int n, size_t off) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<const void*>(off));
  };
  attr(0, 3, offsetof(GpuVertex, Pos));
  attr(1, 2, offsetof(GpuVertex, Uv));
  attr(2, 4, offsetof(GpuVertex, Color));
  attr(3, 4, offsetof(GpuVertex, Clip));
  attr(4, 1, offsetof(GpuVertex, Plain));
  glBindVertexArray(0);
  return true;
}


// Draw order is kept wherever it shows: a piece is only moved past pieces it
// does not overlap on screen. Each piece gets a depth, one more than the
// deepest piece of another texture it covers (the same as a piece of its own
// texture); sorting by depth, then texture, then draw order puts every
// overlapping pair in its drawn order and gathers the rest into few batches.
void SortPieces(RState& r) {
  std::vector<Piece>& p = r.Pieces;
  for (size_t i = 0; i < p.size(); ++i) {
    Piece& a = p[i];
    if (i > 0 && p[i - 1].ViewProj == a.ViewProj) a.Run = p[i - 1].Run;
    else if (i > 0) a.Run = p[i - 1].Run + 1;
    for (size_t j = i; j-- > 0 && p[j].Run == a.Run;) {
      const Piece& b = p[j];
      if (b.Hi.x <= a.Lo.x || a.Hi.x <= b.Lo.x || b.Hi.y <= a.Lo.y || a.Hi.y <= b.Lo.y) continue;
      // A plain colour takes the texture of the topmost piece it covers.
      if (!a.Key && !a.Tex) a.Key = b.Key, a.Serial = b.Serial;
      a.Depth = std::max(a.Depth, b.Depth + (b.Key == a.Key ? 0 : 1));
    }
    if (!a.Key && !a.Tex && i > 0 && p[i - 1].Run == a.Run) a.Key = p[i - 1].Key, a.Serial = p[i - 1].Serial;
  }
  r.Order.resize(p.size());
  for (size_t i = 0; i < p.size(); ++i) r.Order[i] = static_cast<int>(i);
  std::stable_sort(r.Order.begin(), r.Order.end(), [&](int x, int y) {
    const Piece& a = p[x];
    const Piece& b = p[y];
    if (a.Run != b.Run) return a.Run < b.Run;
    if (a.Depth != b.Depth) return a.Depth < b.Depth;
    return a.Serial < b.Serial;
  });
}

}  // namespace

void UiRenderer::BuildFrame() {
  RState& r = R();
  UiSystem::Layout();
  r.Verts.clear();
  r.Indices.clear();
  r.Batches.clear();
  r.Pieces.clear();
  // Every graphic adds to one builder, so its indices already count from
  // the start of the frame's vertices and are written only once.
  r.Mesh.Clear();
  r.Stats = {};
  RectTransform::BeginLayoutCache();
  for (const UiDrawItem& it : UiSystem::DrawList()) {
    if (it.Alpha <= 0) continue;
    const size_t firstVert = r.Mesh.Verts.size();
    const size_t firstIndex = r.Mesh.Indices.size();
    r.Mesh.ResetBounds();
    it.G->PopulateMesh(r.Mesh, it.Alpha);
    if (r.Mesh.Indices.size() == firstIndex) {
      r.Mesh.Verts.resize(firstVert);  // keep the builder in step with the frame's vertices
      continue;
    }
    ++r.Stats.Graphics;
    Piece pc;
    pc.Tex = it.G->MainTexture();
    pc.Key = pc.Tex.get();
    pc.Serial = pc.Tex ? pc.Tex->Serial() : 0;
    pc.ViewProj = it.Root->ViewProjection();
    pc.FirstIndex = static_cast<uint32_t>(firstIndex);
    pc.IndexCount = static_cast<uint32_t>(r.Mesh.Indices.size() - firstIndex);
    pc.Lo = Vec2(1e30f);
    pc.Hi = Vec2(-1e30f);
    float plain = pc.Tex ? 0.f : 1.f;
    Mat4 m = it.G->GetTransform()->LocalToWorldMatrix();
    float clip[4] = {0, 0, 0, 0};
    if (it.Clipped) {
      clip[0] = it.Clip.X, clip[1] = it.Clip.Y, clip[2] = it.Clip.X + it.Clip.Width, clip[3] = it.Clip.Y + it.Clip.Height;
      // An empty clip still has to hide everything.
      if (clip[2] <= clip[0]) clip[2] = clip[0] + 1e-3f, clip[1] = clip[3] = 1e9f;
    }
    for (size_t i = firstVert; i < r.Mesh.Verts.size(); ++i) {
      const UiVertex& v = r.Mesh.Verts[i];
      Vec4 w = m * Vec4(v.Pos, 1.f);
      r.Verts.push_back({{w.x, w.y, w.z}, {v.Uv.x, v.Uv.y}, {v.Color.r, v.Color.g, v.Color.b, v.Color.a},
                         {clip[0], clip[1], clip[2], clip[3]}, plain});
    }
    // Screen bounds from the corners of the element's own bounds (its
    // triangles lie in its plane).
    Vec2 lo = r.Mesh.BoundsMin, hi = r.Mesh.BoundsMax;
    Mat4 mvp = pc.ViewProj * m;
    for (Vec2 corner : {lo, hi, Vec2(lo.x, hi.y), Vec2(hi.x, lo.y)}) {
      Vec4 c = mvp * Vec4(corner, 0.f, 1.f);
      if (c.w <= 1e-6f) {  // behind the eye: keep it in order with everything
        pc.Lo = Vec2(-1e30f), pc.Hi = Vec2(1e30f);
        break;
      }
      pc.Lo = glm::min(pc.Lo, Vec2(c) / c.w);
      pc.Hi = glm::max(pc.Hi, Vec2(c) / c.w);
    }
    r.Stats.Triangles += static_cast<int>(pc.IndexCount / 3);
    r.Pieces.push_back(std::move(pc));
  }
  RectTransform::EndLayoutCache();
  SortPieces(r);
  r.Indices.reserve(r.Mesh.Indices.size());
  for (int k : r.Order) {
    const Piece& pc = r.Pieces[k];
    Batch* b = r.Batches.empty() ? nullptr : &r.Batches.back();
    bool fits = b && b->ViewProj == pc.ViewProj && (!pc.Tex || !b->Tex || b->Tex == pc.Tex);
    if (!fits) {
      r.Batches.push_back({nullptr, pc.ViewProj, static_cast<uint32_t>(r.Indices.size()), 0});
      b = &r.Batches.back();
    }
    if (!b->Tex) b->Tex = pc.Tex;
    r.Indices.insert(r.Indices.end(), r.Mesh.Indices.begin() + pc.FirstIndex,
                     r.Mesh.Indices.begin() + pc.FirstIndex + pc.IndexCount);
    b->Count += pc.IndexCount;
  }
  r.Stats.Batches = static_cast<int>(r.Batches.size());
}

void UiRenderer::Draw() {
  BuildFrame();
  RState& r = R();
  if (r.Indices.empty() || !Renderer::HasContext() || !EnsureGl()) return;
  GameArea area = Window::Area();
  glViewport(area.X, area.Y, area.Width, area.Height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  r.Program->Use();
  r.Program->Set("uTex", 0);
  r.Program->Set("uAreaOrigin", Vec2(static_cast<float>(area.X), static_cast<float>(area.Y)));
  auto white = Texture::White();
  glBindVertexArray(r.Vao);
  glBindBuffer(GL_ARRAY_BUFFER, r.Vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.Verts.size() * sizeof(GpuVertex)), r.Verts.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.Ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.Indices.size() * sizeof(uint32_t)),
               r.Indices.data(), GL_STREAM_DRAW);
  for (Batch& b : r.Batches) {
    if (b.Count == 0) continue;
    (b.Tex ? b.Tex : white)->Bind(0);
    r.Program->Set("uViewProj", b.ViewProj);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.Count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(b.First) * sizeof(uint32_t)));
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

const UiDrawStats& UiRenderer::LastStats() { return R().Stats; }

void UiRenderer::Release() {
  RState& r = R();
  if (r.Program && r.Context == Renderer::ContextGeneration() && Renderer::HasContext()) {
    glDeleteVertexArrays(1, &r.Vao);
    glDeleteBuffers(1, &r.Vbo);
    glDeleteBuffers(1, &r.Ebo);
  }
  r.Program.reset();
  r.Vao = r.Vbo = r.Ebo = 0;
  r.Batches.clear();
}

}  // namespace eng
