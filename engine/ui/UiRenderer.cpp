#include "engine/ui/UiRenderer.h"

#include <epoxy/gl.h>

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
};

struct Batch {
  std::shared_ptr<Texture> Tex;
  Mat4 ViewProj;
  uint32_t First = 0, Count = 0;
};

// Renderer state: the frame's buffers, batches and GL objects.
struct RState {
  std::vector<GpuVertex> Verts;
  std::vector<uint32_t> Indices;
  std::vector<Batch> Batches;
  UiMeshBuilder Scratch;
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
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vClip;
void main() {
  vUv = aUv;
  vColor = aColor;
  vClip = aClip;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* C_Fs = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vClip;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  if (vClip.z > vClip.x && (gl_FragCoord.x < vClip.x || gl_FragCoord.y < vClip.y ||
                            gl_FragCoord.x > vClip.z || gl_FragCoord.y > vClip.w))
    discard;
  fragColor = texture(uTex, vUv) * vColor;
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
  glBindVertexArray(0);
  return true;
}

}  // namespace

void UiRenderer::BuildFrame() {
  RState& r = R();
  UiSystem::Layout();
  r.Verts.clear();
  r.Indices.clear();
  r.Batches.clear();
  r.Stats = {};
  auto white = Texture::White();
  RectTransform::BeginLayoutCache();
  for (const UiDrawItem& it : UiSystem::DrawList()) {
    if (it.Alpha <= 0) continue;
    r.Scratch.Clear();
    it.G->PopulateMesh(r.Scratch, it.Alpha);
    if (r.Scratch.Empty()) continue;
    ++r.Stats.Graphics;
    auto tex = it.G->MainTexture();
    if (!tex) tex = white;
    Mat4 vp = it.Root->ViewProjection();
    if (r.Batches.empty() || r.Batches.back().Tex != tex || r.Batches.back().ViewProj != vp)
      r.Batches.push_back({tex, vp, static_cast<uint32_t>(r.Indices.size()), 0});
    Mat4 m = it.G->GetTransform()->LocalToWorldMatrix();
    auto base = static_cast<uint32_t>(r.Verts.size());
    float clip[4] = {0, 0, 0, 0};
    if (it.Clipped) {
      clip[0] = it.Clip.X, clip[1] = it.Clip.Y, clip[2] = it.Clip.X + it.Clip.Width, clip[3] = it.Clip.Y + it.Clip.Height;
      // An empty clip still has to hide everything.
      if (clip[2] <= clip[0]) clip[2] = clip[0] + 1e-3f, clip[1] = clip[3] = 1e9f;
    }
    for (const UiVertex& v : r.Scratch.Verts) {
      Vec4 w = m * Vec4(v.Pos, 1.f);
      r.Verts.push_back({{w.x, w.y, w.z}, {v.Uv.x, v.Uv.y}, {v.Color.r, v.Color.g, v.Color.b, v.Color.a},
                         {clip[0], clip[1], clip[2], clip[3]}});
    }
    for (uint32_t i : r.Scratch.Indices) r.Indices.push_back(base + i);
    r.Batches.back().Count += static_cast<uint32_t>(r.Scratch.Indices.size());
    r.Stats.Triangles += static_cast<int>(r.Scratch.Indices.size() / 3);
  }
  RectTransform::EndLayoutCache();
  r.Stats.Batches = static_cast<int>(r.Batches.size());
}

void UiRenderer::Draw() {
  BuildFrame();
  RState& r = R();
  if (r.Indices.empty() || !Renderer::HasContext() || !EnsureGl()) return;
  glViewport(0, 0, Window::DrawableWidth(), Window::DrawableHeight());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  r.Program->Use();
  r.Program->Set("uTex", 0);
  glBindVertexArray(r.Vao);
  glBindBuffer(GL_ARRAY_BUFFER, r.Vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.Verts.size() * sizeof(GpuVertex)), r.Verts.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.Ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.Indices.size() * sizeof(uint32_t)),
               r.Indices.data(), GL_STREAM_DRAW);
  for (Batch& b : r.Batches) {
    if (b.Count == 0) continue;
    b.Tex->Bind(0);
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
