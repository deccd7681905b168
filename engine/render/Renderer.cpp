/*
 * Draws a whole frame from the enabled cameras, mesh renderers, lights and particle systems.
 * RenderFrame sorts the cameras, Gather turns the mesh renderers into draw items, ShadowPass fills
 * the light's depth map, and RenderCamera then draws the items and particles for each camera
 * before the overlay runs and the buffers are swapped. The passes share the single RendererState
 * behind R(); the visible lists point into its Items, so Items must not change between Gather and
 * the last camera. Init must succeed before a frame is drawn, and the passes set the GL state they
 * depend on or restore it for the next one.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Gl.h"
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"

namespace eng {
namespace {

// ---------------------------------------------------------------- shaders --

// Lighting is worked out per vertex (soft shapes, few pixels per triangle on
// a phone); the fragment shader only adds the shadow and the texture, which
// keeps software GL and small GPUs fast.
const char* C_MeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iN0;
layout(location = 8) in vec4 iN1;
layout(location = 9) in vec4 iN2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iParams;
uniform mat4 uViewProj;
uniform mat4 uLightVP;
uniform vec3 uLightDir[2];
uniform vec3 uLightColor[2];
uniform int uLightMask[2];
uniform int uLightCount;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uCamPos;
out vec2 vUV;
out vec4 vColor;
out vec3 vLit;      // light that no shadow takes away (ambient, second light)
out vec3 vDirect;   // the shadow-casting light's part
out vec3 vSpec;
out vec4 vShadow;
out float vReceive;
out float vNdl;     // facing of the shadow-casting light
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(iN0.xyz, iN1.xyz, iN2.xyz) * aNormal);
  int layer = int(iN0.w + 0.5);
  vUV = aUV;
  vColor = iColor;
  vShadow = uLightVP * w;
  vReceive = iParams.w;
  vNdl = uLightCount > 0 ? dot(n, -uLightDir[0]) : 1.0;
  gl_Position = uViewProj * w;
  if (iParams.x < 0.5) {
    vLit = vec3(1.0);
    vDirect = vec3(0.0);
    vSpec = vec3(0.0);
    return;
  }
  vec3 v = normalize(uCamPos - w.xyz);
  vec3 amb = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18;
  vec3 lit = amb * (0.6 + rim);
  vec3 direct = vec3(0.0);
  vec3 highlight = vec3(0.0);
  for (int i = 0; i < 2; i++) {
    if (i >= uLightCount) break;
    if (((uLightMask[i] >> layer) & 1) == 0) continue;
    vec3 l = -uLightDir[i];
    // Wrapped diffuse: light bleeds softly past the terminator.
    float wrap = clamp((dot(n, l) + 0.4) / 1.4, 0.0, 1.0);
    vec3 h = normalize(l + v);
    vec3 sp = uLightColor[i] * pow(max(dot(n, h), 0.0), 48.0) * iParams.y;
    if (i == 0) {
      direct += uLightColor[i] * wrap * 0.7;
      highlight += sp;
    } else {
      lit += uLightColor[i] * wrap * 0.7 + sp;
    }
  }
  float e = iParams.z;
  vLit = mix(lit, vec3(1.0), e);
  vDirect = direct * (1.0 - e);
  vSpec = highlight;
}
)";

// Compiled twice, with and without TEXTURED. Shadow takes away only the caster's diffuse light and
// the highlight, so ambient and the second light remain. With a strength of 0.65 a fully shadowed
// point has sh = 0.35. Points outside the map count as lit, and the bias grows up to six times as
// vNdl falls to 0.
const char* C_MeshFs = R"(
in vec2 vUV;
in vec4 vColor;
in vec3 vLit;
in vec3 vDirect;
in vec3 vSpec;
in vec4 vShadow;
in float vReceive;
in float vNdl;
#ifdef TEXTURED
uniform sampler2D uTex;
uniform vec2 uUvOffset;
#endif
uniform sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform float uShadowBias;
layout(location = 0) out vec4 oColor;

float ShadowAt(vec4 sp) {
  vec3 p = sp.xyz / sp.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // More bias where the light grazes the surface (front and back faces meet).
  float z = p.z - uShadowBias * (1.0 + 5.0 * (1.0 - clamp(vNdl, 0.0, 1.0)));
  // Four bilinear compares: a soft footprint of about four texels.
  vec2 o = uShadowTexel * 0.9;
  float s = texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), z));
  s += texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), z));
  s += texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), z));
  s += texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), z));
  return s * 0.25;
}

void main() {
  vec4 base = vColor;
#ifdef TEXTURED
  base *= texture(uTex, vUV + uUvOffset);
#endif
  float sh = 1.0;
  // Sides turned from the light shade themselves; the map would only add
  // speckles there (it holds their own back faces).
  if (uShadowOn == 1 && vReceive > 0.5)
    sh = mix(1.0, min(ShadowAt(vShadow), smoothstep(-0.2, 0.25, vNdl)), uShadowStrength);
  oColor = vec4(base.rgb * (vLit + vDirect * sh) + vSpec * sh, base.a);
}
)";

// The matrix columns sit at the same locations as in the mesh shader, so SetMeshInstanceAttribs
// serves both programs.
const char* C_DepthVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uLightVP;
void main() { gl_Position = uLightVP * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

// The body is empty because only depth is wanted, and the rasteriser writes that by itself.
const char* C_DepthFs = R"(
void main() {}
)";

// The corners are added in view space, after the view matrix, so the quads face the camera however
// it turns. They run from -0.5 to 0.5, which makes the size a full width in world units. A spark's
// length factor is 1 + speed / 4 with an upper limit of 4: speed 4 doubles it, and from speed 12
// on it stays at 4.
const char* C_ParticleVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iPosSize;
layout(location = 4) in vec4 iColor;
layout(location = 5) in vec4 iMisc;
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vUV;
out vec4 vColor;
flat out int vLook;
out float vAdd;
void main() {
  vec4 vp = uView * vec4(iPosSize.xyz, 1.0);
  vec2 corner = aPos.xy;
  int look = int(iMisc.y + 0.5);
  float size = iPosSize.w;
  if (look == 3) {
    // Sparks stretch along their motion on screen.
    vec2 d = (uView * vec4(iMisc.zw, 0.0, 0.0)).xy;
    d = iMisc.zw;
    float l = length(d);
    vec2 dir = l > 1e-4 ? d / l : vec2(0.0, 1.0);
    vec2 side = vec2(-dir.y, dir.x);
    float stretch = 1.0 + min(l * 0.25, 3.0);
    vp.xy += side * corner.x * size * 0.45 + dir * corner.y * size * stretch;
  } else {
    float c = cos(iMisc.x), s = sin(iMisc.x);
    vp.xy += vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y) * size;
  }
  gl_Position = uProj * vp;
  vUV = aUV;
  vColor = iColor;
  vLook = look;
  vAdd = fract(iMisc.y) > 0.25 ? 1.0 : 0.0;
}
)";

// The shapes are computed from the UV, so no texture is needed; r is 0 in the middle and 1 at the
// quad's edge midpoints. The ring, for example, is brightest at r = 0.72 and gone at 0.54 and
// 0.90. An alpha up to 0.004, about one step of an 8-bit channel, is discarded as invisible.
const char* C_ParticleFs = R"(
in vec2 vUV;
in vec4 vColor;
flat in int vLook;
in float vAdd;
layout(location = 0) out vec4 oColor;
void main() {
  vec2 p = vUV * 2.0 - 1.0;
  float r = length(p);
  float a = 1.0;
  vec3 tint = vec3(1.0);
  if (vLook == 0) {
    a = pow(clamp(1.0 - r, 0.0, 1.0), 1.6);
  } else if (vLook == 1) {
    a = 1.0 - smoothstep(0.82, 1.0, r);
  } else if (vLook == 2) {
    a = 1.0 - smoothstep(0.85, 1.0, max(abs(p.x), abs(p.y)));
  } else if (vLook == 3) {
    a = pow(clamp(1.0 - r, 0.0, 1.0), 0.8);
  } else if (vLook == 4) {
    vec2 q = vec2(p.x * 2.4, p.y);
    a = 1.0 - smoothstep(0.78, 1.0, length(q));
    tint = vec3(1.0 - 0.25 * (1.0 - smoothstep(0.0, 0.1, abs(p.x))));
  } else if (vLook == 5) {
    a = 1.0 - smoothstep(0.0, 0.18, abs(r - 0.72));
  } else {
    float ang = atan(p.y, p.x);
    float k = 0.5 + 0.5 * pow(abs(cos(2.5 * ang)), 3.0);
    a = 1.0 - smoothstep(k * 0.85, k, r);
  }
  float alpha = vColor.a * a;
  if (alpha <= 0.004) discard;
  // Premultiplied: additive particles leave the destination alpha alone.
  oColor = vec4(vColor.rgb * tint * alpha, alpha * (1.0 - vAdd));
}
)";

// ------------------------------------------------------------------ state --

struct InstanceData {
  // Column-major, as glm stores it; the vertex shader reads the four columns as iM0 to iM3.
  float M[16];
  float N[12];  // normal matrix columns; N[3] carries the layer
  float Color[4];
  float Params[4];  // lit, specular, emission, receive shadow
};
// That is nine groups of four floats, one per attribute slot from 3 to 11. A new field needs a
// matching change in SetMeshInstanceAttribs and in the shader inputs.
static_assert(sizeof(InstanceData) == 144);

// One mesh renderer as the passes need it for this frame. The pointers own nothing, so meshes and
// textures must stay alive until the frame has been drawn.
struct DrawItem {
  Mesh* MeshPtr;
  Mesh* ShadowMesh;  // a coarser one for the shadow map
  Texture* Tex;
  // Passed as a uniform, not per instance, so items with different offsets cannot share a draw
  // call.
  Vec2 UvOffset;
  int Layer;
  bool CastShadow;
  bool Transparent;
  // Centre and Radius are the bounding sphere in world space, used for culling, for sorting and
  // for picking out ground-sized pieces.
  Vec3 Center;
  float Radius;
  float HalfHeight;  // half the world height of the mesh's box
  InstanceData Data;
};

// Three groups of four floats, fed to attribute slots 3 to 5.
struct ParticleInstance {
  float PosSize[4];
  float Color[4];
  float Misc[4];  // rotation (radians), look + 0.5 when additive, screen velocity
};

// Renderer state: the context generation, shaders, buffers, shadow map, the
// per-frame draw lists and stats, the overlay hook and screenshot request.
struct RendererState {
  bool Ready = false;
  // Goes up with each Init that does work. Meshes and render textures remember the value they were
  // made under and so notice that their GL names are from an earlier context.
  uint64_t Generation = 0;
  // The mesh program without and with a texture: software GL runs both sides
  // of a branch, so an untextured draw would still pay for the sampling.
  std::unique_ptr<Shader> MeshShader, MeshTexShader, DepthShader, ParticleShader;
  unsigned InstanceVbo = 0;
  // Size in bytes of the store behind InstanceVbo; 0 makes the next upload allocate.
  size_t InstanceCapacity = 0;
  unsigned ParticleVbo = 0;
  unsigned ShadowFbo = 0, ShadowTex = 0;
  // ShadowSize is the wanted edge length and ShadowTexSize the allocated one, 0 when there is no
  // map. EnsureShadowMap rebuilds the map when they differ.
  int ShadowSize = 1024;
  int ShadowTexSize = 0;
  bool ShadowsEnabled = true;
  std::vector<DrawItem> Items;
  // Scratch list used in turn by the shadow pass and by each camera.
  std::vector<const DrawItem*> Visible;
  std::vector<InstanceData> Upload;
  std::vector<ParticleInstance> ParticleUpload;
  // The float is the distance along the camera's view, kept beside the instance for sorting.
  std::vector<std::pair<float, ParticleInstance>> ParticleSort;
  // Stats counts the frame in progress; Last is the finished copy given to callers.
  RenderStats Stats, Last;
  Event<> Overlay;
  std::string ScreenshotPath;
  Mat4 LightVP{1};
  float ShadowBias = 0.002f;
  // True only after ShadowPass has filled the map this frame. RenderCamera leaves shadows off
  // otherwise, as the map could be stale or absent.
  bool ShadowValid = false;
};
// The state is created on the first call, so it is ready even for code that runs during static
// initialisation.
RendererState& R() {
  static RendererState r;
  return r;
}

// Six planes facing inward, taken from a view-projection matrix with GL's -w..w depth range. A
// point is inside when no plane gives it a negative distance.
struct Frustum {
  Vec4 Planes[6];
  explicit Frustum(const Mat4& m) {
    // glm indexes columns, and the planes are sums and differences of rows, so after transposing
    // t[3] is the w row.
    Mat4 t = glm::transpose(m);
    Planes[0] = t[3] + t[0];
    Planes[1] = t[3] - t[0];
    Planes[2] = t[3] + t[1];
    Planes[3] = t[3] - t[1];
    Planes[4] = t[3] + t[2];
    Planes[5] = t[3] - t[2];
    // With normals of unit length the plane equation gives distances in world units, which Sphere
    // can compare with a radius.
    for (auto& p : Planes) p /= std::max(glm::length(Vec3(p)), 1e-8f);
  }
  // Errs on the side of keeping: a sphere near an edge or corner of the frustum may pass although
  // it is just outside.
  bool Sphere(Vec3 c, float r) const {
    for (auto& p : Planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

// Changes the bound vertex array and reads from the bound array buffer, so both must be set before
// the call. The offset in bytes selects the first instance, as GLES 3.0 has no base-instance draw:
// a batch starting at instance 10 begins at byte 1440.
void SetMeshInstanceAttribs(size_t offset) {
  const GLsizei stride = sizeof(InstanceData);
  for (int i = 0; i < 9; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + i * 16));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(3 + i, 1);
  }
}

// Asking for a new store with null data lets the driver hand out fresh memory, so it need not wait
// for earlier draws that still read the old contents. InstanceVbo is left bound.
void UploadInstances(const void* data, size_t bytes) {
  auto& r = R();
  glBindBuffer(GL_ARRAY_BUFFER, r.InstanceVbo);
  if (bytes > r.InstanceCapacity) {
    // At least doubling keeps growth rare: from 1000 bytes, a need of 1200 gives 2000 and a need
    // of 5000 gives 5000.
    r.InstanceCapacity = std::max(bytes, r.InstanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.InstanceCapacity), nullptr, GL_STREAM_DRAW);
  } else {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.InstanceCapacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Segments a round mesh needs to look round at its largest size on any
// camera this frame: a polygon of n sides leaves its circle by about
// r * pi^2 / (2 n^2), so pi * sqrt(r) sides keep the outline within half a
// pixel; small shapes get one segment per pixel of radius, which is finer.
int LodSegments(Vec3 centre, float radius, int layer, const std::vector<Camera*>& cams) {
  float best = 0;
  for (Camera* c : cams) {
    // Cameras that do not draw this layer have no say in its detail.
    if (!((c->CullingMask >> layer) & 1)) continue;
    float px;
    float h = static_cast<float>(c->PixelHeight());
    if (c->Orthographic) {
      // Half the target's height covers OrthographicSize world units. Radius 0.5 at height 720 and
      // size 5 is 36 pixels; the need is then min(36, 18.8), and the next level up is 20.
      px = radius * h * 0.5f / std::max(c->OrthographicSize, 1e-3f);
    } else {
      Transform* t = c->GetTransform();
      float d = glm::dot(centre - t->Position(), t->Forward());
      // The sphere lies wholly behind this camera.
      if (d < -radius) continue;
      // A camera close to the mesh or inside it would otherwise divide by a tiny or negative
      // depth.
      d = std::max(d, c->NearClipPlane);
      // The divisor is the half height of the view at depth d. With a 60 degree view, height 720,
      // depth 10 and radius 0.5 this gives about 31 pixels.
      px = radius * h * 0.5f / (std::tan(glm::radians(c->FieldOfView) * 0.5f) * d);
    }
    best = std::max(best, px);
  }
  // The square-root term is the smaller one once the radius exceeds pi squared, about 9.9 pixels.
  // When no camera counted, best is 0 and the four-sided shape is used.
  float need = std::min(best, 3.14159265f * std::sqrt(best));
  // Specks of two pixels or less (eyes across the arena): four sides.
  if (need <= 2) return 4;
  // A few fixed levels keep the number of different meshes low, so renderers at similar distances
  // still share batches.
  static const int C_Levels[] = {6, 8, 10, 12, 16, 20, 24, 32, 48, 64};
  for (int l : C_Levels)
    if (static_cast<float>(l) >= need) return l;
  return 64;
}

// Rebuilds Items for the frame. It needs the final camera list, because the detail of round meshes
// is chosen from the cameras.
void Gather(const std::vector<Camera*>& cams) {
  auto& r = R();
  r.Items.clear();
  for (MeshRenderer* mr : MeshRenderer::All()) {
    if (mr->IsPendingDestroy() || !mr->IsActiveAndEnabled()) continue;
    Mat4 m = mr->MeshMatrix();
    // The lengths of the matrix columns are the world scales along the mesh's axes, Size included.
    float sx = glm::length(Vec3(m[0])), sy = glm::length(Vec3(m[1])), sz = glm::length(Vec3(m[2]));
    Vec3 centre = Vec3(m[3]);
    // The mask keeps the layer in 0..31, a valid shift for the culling masks.
    int layer = mr->GetGameObject()->Layer() & 31;
    int lod = 0;
    // Primitives reach 0.5 from their centre, hence half the largest scale. The shadow mesh below
    // takes half this level but at least 6, and no more than the level itself: 20 gives 10, 8
    // gives 6 and 4 stays 4.
    if (mr->HasSegments()) lod = LodSegments(centre, 0.5f * std::max({sx, sy, sz}), layer, cams);
    auto mesh = mr->ResolvedMesh(lod);
    if (!mesh) continue;
    // Shadows are soft and small: half the detail is plenty.
    auto shadowMesh = lod > 0 ? mr->ResolvedMesh(std::min(lod, std::max(6, lod / 2))) : mesh;
    auto tex = mr->ResolvedTexture();
    DrawItem it;
    it.MeshPtr = mesh.get();
    it.ShadowMesh = shadowMesh ? shadowMesh.get() : mesh.get();
    it.Tex = tex.get();
    // Untextured items all get a zero offset, so a scroll value left on one of them does not split
    // a batch.
    it.UvOffset = tex ? mr->TextureOffset() : Vec2(0);
    it.Layer = layer;
    it.CastShadow = mr->CastShadow;
    it.Transparent = mr->Color.a < 0.999f;
    std::memcpy(it.Data.M, glm::value_ptr(m), sizeof(it.Data.M));
    // The inverse transpose keeps normals at right angles to the surface when the scale differs by
    // axis; the plain matrix would tilt them on a flattened sphere. The shader normalises the
    // result.
    glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
    for (int c = 0; c < 3; ++c) {
      Vec3 col = n[c];
      it.Data.N[c * 4 + 0] = col.x;
      it.Data.N[c * 4 + 1] = col.y;
      it.Data.N[c * 4 + 2] = col.z;
      it.Data.N[c * 4 + 3] = 0;
    }
    // Travels in the w of the first normal column, where the vertex shader reads it to test the
    // lights' masks.
    it.Data.N[3] = static_cast<float>(it.Layer);
    it.Data.Color[0] = mr->Color.r;
    it.Data.Color[1] = mr->Color.g;
    it.Data.Color[2] = mr->Color.b;
    it.Data.Color[3] = mr->Color.a;
    it.Data.Params[0] = mr->Lit ? 1.f : 0.f;
    it.Data.Params[1] = mr->Specular;
    it.Data.Params[2] = mr->Emission;
    it.Data.Params[3] = mr->ReceiveShadow ? 1.f : 0.f;
    it.Center = Vec3(m * Vec4(mesh->BoundsCenter, 1));
    // The largest scale makes the sphere big enough for any rotation. A box of size (1, 2, 1) gets
    // 0.866 * 2, about 1.73.
    it.Radius = mesh->BoundsRadius * std::max({sx, sy, sz});
    // Primitives fill the box -0.5..0.5: its corners' reach along world y.
    it.HalfHeight = std::min(it.Radius, 0.5f * (std::abs(m[0].y) + std::abs(m[1].y) + std::abs(m[2].y)));
    r.Items.push_back(it);
  }
}

// Draws the visible list (already filtered) as instanced batches; items of
// the same mesh and texture in a row share one draw call. The colour pass
// picks the textured or plain mesh program per batch (both already set up
// for the camera); the shadow pass (colour false) draws the coarser meshes
// with the depth program in use.
void DrawBatches(std::vector<const DrawItem*>& list, bool colour, bool sortForBatching) {
  auto& r = R();
  // With nothing to draw, neither the buffer nor the current program is touched.
  if (list.empty()) return;
  Shader* shader = nullptr;
  auto meshOf = [colour](const DrawItem* it) { return colour ? it->MeshPtr : it->ShadowMesh; };
  if (sortForBatching)
    std::stable_sort(list.begin(), list.end(), [&](const DrawItem* a, const DrawItem* b) {
      // Comparing addresses gives no meaningful order, but it brings equal meshes together, which
      // is all that batching needs.
      if (meshOf(a) != meshOf(b)) return meshOf(a) < meshOf(b);
      if (a->Tex != b->Tex) return a->Tex < b->Tex;
      return a->UvOffset.x != b->UvOffset.x ? a->UvOffset.x < b->UvOffset.x : a->UvOffset.y < b->UvOffset.y;
    });
  // The list is uploaded once, after sorting, so instance k in the buffer is list[k] and a batch
  // is simply a range of it.
  r.Upload.clear();
  for (auto* it : list) r.Upload.push_back(it->Data);
  UploadInstances(r.Upload.data(), r.Upload.size() * sizeof(InstanceData));
  size_t i = 0;
  while (i < list.size()) {
    size_t j = i + 1;
    // The run grows while the next item matches. The depth program samples no texture, so the
    // shadow pass can merge items that differ only there.
    while (j < list.size() && meshOf(list[j]) == meshOf(list[i]) &&
           (!colour || (list[j]->Tex == list[i]->Tex && list[j]->UvOffset == list[i]->UvOffset)))
      ++j;
    Mesh* mesh = meshOf(list[i]);
    // May upload the mesh, which binds other buffers, so the vertex array and the instance buffer
    // are bound only after it.
    unsigned vao = mesh->Vao();
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, r.InstanceVbo);
    // The attribute pointers are stored in the mesh's vertex array and still hold the last batch's
    // offset, so they are set for each batch.
    SetMeshInstanceAttribs(i * sizeof(InstanceData));
    if (colour) {
      Texture* tex = list[i]->Tex;
      // An item whose texture has no GL id is drawn with the plain program in its own colour.
      bool textured = tex && tex->Id();
      Shader* want = textured ? r.MeshTexShader.get() : r.MeshShader.get();
      if (want != shader) want->Use(), shader = want;
      if (textured) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex->Id());
        shader->Set("uUvOffset", list[i]->UvOffset);
      }
    }
    GLsizei count = static_cast<GLsizei>(j - i);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh->Indices.size()), GL_UNSIGNED_INT, nullptr, count);
    r.Stats.DrawCalls++;
    r.Stats.Instances += count;
    r.Stats.Triangles += static_cast<int64_t>(mesh->TriangleCount()) * count;
    i = j;
  }
  glBindVertexArray(0);
}

// The first suitable light in list order. ShadowPass and RenderCamera both ask here, so they agree
// on which light owns the map.
Light* ShadowLight() {
  for (Light* l : Light::All())
    if (!l->IsPendingDestroy() && l->Shadows != LightShadows::None) return l;
  return nullptr;
}

// Allocates the depth map on first use and after a size change. On failure it turns shadows off,
// so later frames do not repeat the attempt and the error.
bool EnsureShadowMap() {
  auto& r = R();
  if (r.ShadowFbo && r.ShadowTexSize == r.ShadowSize) return true;
  if (r.ShadowFbo) glDeleteFramebuffers(1, &r.ShadowFbo);
  if (r.ShadowTex) glDeleteTextures(1, &r.ShadowTex);
  glGenTextures(1, &r.ShadowTex);
  glBindTexture(GL_TEXTURE_2D, r.ShadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, r.ShadowSize, r.ShadowSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling returns the result of a depth comparison instead of the depth. Together with linear
  // filtering, one lookup blends the comparisons of neighbouring texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &r.ShadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, r.ShadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, r.ShadowTex, 0);
  // The framebuffer has no colour attachment, so drawing to and reading from colour buffers is
  // switched off.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    Log::Error("shadow map framebuffer incomplete; shadows off");
    r.ShadowsEnabled = false;
    return false;
  }
  r.ShadowTexSize = r.ShadowSize;
  return true;
}

// The part of the shadow map (light-view x, y) that anything the main camera
// sees can read: its view frustum, cut to the height band of the pieces that
// receive shadows and to maxDepth, projected along the light. The cut body's
// corners are the frustum's corners inside the band and the points where its
// twelve edges cross the band's two planes. False when nothing receives.
bool SeenShadowArea(Camera* cam, const Mat4& lightView, float maxDepth, Vec2& lo, Vec2& hi) {
  auto& r = R();
  // Starting inverted means that yLo > yHi still holds below when no item receives shadows.
  float yLo = 1e30f, yHi = -1e30f;
  for (const auto& it : r.Items)
    if (it.Data.Params[3] > 0.5f && ((cam->CullingMask >> it.Layer) & 1)) {
      yLo = std::min(yLo, it.Center.y - it.HalfHeight);
      yHi = std::max(yHi, it.Center.y + it.HalfHeight);
    }
  if (yLo > yHi) return false;
  Transform* t = cam->GetTransform();
  Vec3 fwd = t->Forward();
  float nearD = std::max(cam->NearClipPlane, 1e-4f);
  // Keeps the far distance beyond the near one, so the cut body has depth even if the camera's
  // planes are set oddly.
  float farD = std::clamp(maxDepth, nearD + 1e-3f, std::max(cam->FarClipPlane, nearD + 1e-3f));
  Vec3 c[8];
  const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    Ray ray = cam->ViewportPointToRay(corners[i]);
    // A corner ray slants away from the view axis, so it must be longer to reach the same depth.
    // If its share along the axis is 0.707, a depth of 10 needs a length of about 14.1.
    float along = std::max(glm::dot(ray.Direction, fwd), 1e-4f);
    c[i] = ray.Origin;
    c[i + 4] = ray.Origin + ray.Direction * ((farD - nearD) / along);
  }
  // The near rectangle, the far rectangle and the four edges joining them, as indices into c.
  const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  lo = Vec2(1e30f);
  hi = Vec2(-1e30f);
  auto add = [&](Vec3 p) {
    Vec3 l = Vec3(lightView * Vec4(p, 1));
    lo = glm::min(lo, Vec2(l));
    hi = glm::max(hi, Vec2(l));
  };
  for (const Vec3& p : c)
    if (p.y >= yLo && p.y <= yHi) add(p);
  for (const auto& e : edges) {
    // An edge counts only if its ends lie strictly on opposite sides of the plane, so the division
    // cannot be by zero; an end exactly on the plane was already added as a corner. From y = 4 to
    // y = -1, the plane y = 0 is crossed at 0.8 of the way.
    Vec3 a = c[e[0]], b = c[e[1]];
    for (float y : {yLo, yHi})
      if ((a.y - y) * (b.y - y) < 0) add(a + (b - a) * ((y - a.y) / (b.y - a.y)));
  }
  // If no point was added, lo is still above hi: the view misses the height band entirely.
  return lo.x <= hi.x;
}

void ShadowPass() {
  auto& r = R();
  // Cleared first, so that each early return leaves the cameras drawing without shadows.
  r.ShadowValid = false;
  Light* light = ShadowLight();
  Camera* main = Camera::Main();
  if (!r.ShadowsEnabled || !light || !main || !EnsureShadowMap()) return;
  // Shadow the ground around where the main camera looks.
  Ray ray = main->ViewportPointToRay({0.5f, 0.45f});
  // Used when the view does not meet the ground plane y = 0 at a reasonable distance, for example
  // when looking at the horizon.
  Vec3 centre = ray.GetPoint(12);
  if (ray.Direction.y < -1e-3f) {
    // Distance along the ray to y = 0: from a height of 10 with a downward part of 0.5 it is 20.
    // The limit of 200 stops an almost level view from throwing the area far away.
    float d = -ray.Origin.y / ray.Direction.y;
    if (d > 0 && d < 200) centre = ray.GetPoint(d);
  }
  float radius = std::max(1.f, light->ShadowDistance * 0.5f);
  Vec3 dir = glm::normalize(light->Direction());
  // An up vector parallel to the light's direction would leave the view's axes undefined, so a
  // nearly vertical light uses Z.
  Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Mat4 rot = glm::lookAtLH(Vec3(0), dir, up);
  Vec3 c = Vec3(rot * Vec4(centre, 1));
  // World size of one map texel: a radius of 12 on a 1024 map gives 24 / 1024, about 0.023.
  float texel = 2 * radius / static_cast<float>(r.ShadowSize);
  // The centre moves only in whole texels. Otherwise each small camera movement would sample the
  // casters at new places and shadow edges would shimmer.
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // Puts the centre at depth 2 * radius, the middle of the 0..4 * radius range, so casters up to
  // two radii towards the light are still inside.
  Mat4 view = glm::translate(Mat4(1), Vec3(-c.x, -c.y, -(c.z - 2 * radius))) * rot;
  Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.f, 4 * radius);
  // A depth bias of a few centimetres, whatever the shadowed area's size.
  r.ShadowBias = 0.04f / (4 * radius);
  r.LightVP = proj * view;
  Frustum fr(r.LightVP);
  // Casters whose shadow falls where the camera cannot see are left out; the
  // area grows by the filter's reach (two texels).
  Vec2 seenLo(0), seenHi(0);
  // The depth limit is the distance to the centre plus the area's full width, so far ground beyond
  // the map does not enlarge the seen rectangle.
  bool seen = SeenShadowArea(main, view, glm::length(centre - main->GetTransform()->Position()) + 2 * radius, seenLo,
                             seenHi);
  seenLo -= Vec2(2 * texel);
  seenHi += Vec2(2 * texel);
  r.Visible.clear();
  for (auto& it : r.Items) {
    // Casters no bigger than one and a half texels are dropped too, as they would leave hardly a
    // mark. When no receiver is in view nothing is drawn, but the map is still cleared.
    if (!seen || !it.CastShadow || it.Transparent || it.Radius <= texel * 1.5f || !((light->CullingMask >> it.Layer) & 1) ||
        !fr.Sphere(it.Center, it.Radius))
      continue;
    // The view matrix does not scale, so the world radius can be compared directly with the seen
    // rectangle in light space.
    Vec2 l = Vec2(view * Vec4(it.Center, 1));
    if (l.x + it.Radius < seenLo.x || l.x - it.Radius > seenHi.x || l.y + it.Radius < seenLo.y ||
        l.y - it.Radius > seenHi.y)
      continue;
    r.Visible.push_back(&it);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, r.ShadowFbo);
  glViewport(0, 0, r.ShadowSize, r.ShadowSize);
  // glClear obeys the depth mask, so writing must be on before the map is cleared.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  // Meshes wind counter-clockwise in right-handed terms, which the left-handed view turns into
  // clockwise.
  glFrontFace(GL_CW);
  glCullFace(GL_FRONT);  // back faces into the map: less acne on lit sides
  // Pushes stored depths back a little, more on surfaces steep to the light, in addition to the
  // bias in the shader.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.f);
  // DrawBatches picks no program when colour is false, so the depth program has to be in use
  // already.
  r.DepthShader->Use();
  r.DepthShader->Set("uLightVP", r.LightVP);
  DrawBatches(r.Visible, false, true);
  // Back to the state that colour drawing expects.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  r.ShadowValid = true;
}

// Draws the particles of all systems this camera sees in one instanced call. It runs after the
// meshes, so the depth test hides particles behind them.
void DrawParticles(Camera* cam, const Mat4& view, const Mat4& proj) {
  auto& r = R();
  r.ParticleSort.clear();
  for (ParticleSystem* ps : ParticleSystem::All()) {
    if (ps->IsPendingDestroy() || !ps->IsActiveAndEnabled() || ps->ParticleCount() == 0) continue;
    if (!((cam->CullingMask >> (ps->GetGameObject()->Layer() & 31)) & 1)) continue;
    float look = static_cast<float>(static_cast<int>(ps->Look)) + (ps->Blend == ParticleBlend::Additive ? 0.5f : 0.f);
    for (const Particle& p : ps->Particles()) {
      Vec3 wp = ps->WorldPosition(p);
      Vec4 vp = view * Vec4(wp, 1);
      // View z grows forward, so this drops particles behind the camera or nearer than half the
      // near plane.
      if (vp.z < cam->NearClipPlane * 0.5f) continue;
      Color c = ps->ColorOf(p);
      ParticleInstance pi;
      pi.PosSize[0] = wp.x;
      pi.PosSize[1] = wp.y;
      pi.PosSize[2] = wp.z;
      pi.PosSize[3] = ps->SizeOf(p);
      pi.Color[0] = c.r;
      pi.Color[1] = c.g;
      pi.Color[2] = c.b;
      pi.Color[3] = c.a;
      // With w = 0 the matrix turns and scales the velocity but does not add the object's
      // position.
      Vec3 wv = ps->WorldSpace ? p.Velocity : Vec3(ps->GetTransform()->LocalToWorldMatrix() * Vec4(p.Velocity, 0));
      // Only x and y are sent on: they give the direction in which a spark stretches on screen.
      Vec4 sv = view * Vec4(wv, 0);
      pi.Misc[0] = glm::radians(p.Rotation);
      pi.Misc[1] = look;
      pi.Misc[2] = sv.x;
      pi.Misc[3] = sv.y;
      r.ParticleSort.push_back({vp.z, pi});
    }
  }
  if (r.ParticleSort.empty()) return;
  // Farthest first and across all systems, since each particle blends over what is already there.
  std::sort(r.ParticleSort.begin(), r.ParticleSort.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  r.ParticleUpload.clear();
  for (auto& [z, pi] : r.ParticleSort) r.ParticleUpload.push_back(pi);
  auto quad = Mesh::Primitive("quad");
  glBindVertexArray(quad->Vao());
  glBindBuffer(GL_ARRAY_BUFFER, r.ParticleVbo);
  // Replaces the whole store on each call, so the buffer fits the current count and needs no
  // record of its capacity.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.ParticleUpload.size() * sizeof(ParticleInstance)),
               r.ParticleUpload.data(), GL_STREAM_DRAW);
  for (int i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), reinterpret_cast<void*>(i * 16));
    glVertexAttribDivisor(3 + i, 1);
  }
  // The quad's vertex array is shared with mesh renderers that draw a quad, and their batches
  // leave slots 6 to 11 enabled. Those would still read mesh instances that may not exist for this
  // many particles. DrawBatches enables them again when needed.
  for (int i = 3; i < 9; ++i) glDisableVertexAttribArray(3 + i);
  r.ParticleShader->Use();
  r.ParticleShader->Set("uView", view);
  r.ParticleShader->Set("uProj", proj);
  glDisable(GL_CULL_FACE);
  // Particles are tested against depth but do not write it, so they do not cut holes in each
  // other.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Colours arrive already multiplied by alpha. Additive particles output alpha 0, which keeps the
  // destination in full, so both blend kinds fit in one draw call.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(quad->Indices.size()), GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(r.ParticleUpload.size()));
  r.Stats.DrawCalls++;
  r.Stats.Particles += static_cast<int>(r.ParticleUpload.size());
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Needs Items from Gather and the result of ShadowPass. It draws opaque items first, then
// transparent ones, then particles, so that blending happens over finished surfaces.
void RenderCamera(Camera* cam) {
  auto& r = R();
  bool toTexture = cam->TargetTexture != nullptr;
  int tw, th;
  GameArea area{0, 0, 0, 0};  // a texture target starts at its corner
  if (toTexture) {
    // A target that cannot be bound skips the camera, rather than drawing into whatever
    // framebuffer is current.
    if (!cam->TargetTexture->BindForDrawing()) return;
    tw = cam->TargetTexture->Width();
    th = cam->TargetTexture->Height();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    area = Window::Area();
    tw = area.Width;
    th = area.Height;
  }
  // Turns the 0..1 rect into pixels: position 0.5 and size 0.5 of a 1280 wide target start at 640
  // and cover 640. The size is rounded and kept at 1 or more.
  int vx = area.X + static_cast<int>(cam->RectPosition.x * tw), vy = area.Y + static_cast<int>(cam->RectPosition.y * th);
  int vw = std::max(1, static_cast<int>(cam->RectSize.x * tw + 0.5f)), vh = std::max(1, static_cast<int>(cam->RectSize.y * th + 0.5f));
  // For a target 100 high, a rect at the bottom with height 25 moves to row 75.
  if (toTexture) vy = th - vy - vh;  // render textures are stored top row first
  glViewport(vx, vy, vw, vh);
  // glClear ignores the viewport; only the scissor box keeps a camera with a small rect from
  // wiping the rest of the target.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  // The masks also limit glClear, so they are opened before it.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (cam->ClearFlags == CameraClearFlags::SolidColor) {
    Color c = cam->BackgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam->ClearFlags == CameraClearFlags::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
  r.Stats.Cameras++;

  Mat4 view = cam->ViewMatrix();
  Mat4 proj = cam->ProjectionMatrix();
  // Built before the mirror below, which would swap the top and bottom planes but not change what
  // is inside.
  Frustum fr(proj * view);
  // Render textures are drawn upside down so that their rows come out top
  // first; that mirror also flips which winding faces the camera.
  if (toTexture) proj = glm::scale(Mat4(1), Vec3(1, -1, 1)) * proj;
  // Must follow the mirror, as the mesh shaders take this matrix.
  Mat4 vp = proj * view;

  r.Visible.clear();
  std::vector<const DrawItem*> transparent, large;
  for (auto& it : r.Items) {
    if (!((cam->CullingMask >> it.Layer) & 1)) continue;
    if (!fr.Sphere(it.Center, it.Radius)) continue;
    // Ground-sized pieces go after the rest so the depth test skips the
    // pixels that actors already cover (software GL is fill-bound).
    (it.Transparent ? transparent : (it.Radius > 4 ? large : r.Visible)).push_back(&it);
  }

  AmbientLight* amb = AmbientLight::Current();
  Color sky = amb ? amb->Sky : Color(0.62f, 0.68f, 0.8f, 1), ground = amb ? amb->Ground : Color(0.42f, 0.38f, 0.34f, 1);
  // Up to two lights that light something this camera sees; the shadow
  // caster goes first so slot 0 owns the shadow map.
  std::vector<Light*> lights;
  // Without a map filled this frame there is no shadow caster, and the light is then treated like
  // the others.
  Light* shadowLight = r.ShadowValid ? ShadowLight() : nullptr;
  if (shadowLight && (shadowLight->CullingMask & cam->CullingMask)) lights.push_back(shadowLight);
  for (Light* l : Light::All())
    if (lights.size() < 2 && l != shadowLight && !l->IsPendingDestroy() && (l->CullingMask & cam->CullingMask))
      lights.push_back(l);
  // If the caster lights no layer of this camera, slot 0 holds a different light that must not be
  // darkened by the map.
  bool shadowOn = shadowLight && !lights.empty() && lights[0] == shadowLight;
  // DrawBatches switches between these two programs from batch to batch, and uniforms belong to a
  // program, so both get the full set.
  for (Shader* s : {r.MeshShader.get(), r.MeshTexShader.get()}) {
    s->Use();
    s->Set("uViewProj", vp);
    s->Set("uLightVP", r.LightVP);
    s->Set("uCamPos", cam->GetTransform()->Position());
    s->Set("uAmbSky", Vec3(sky.r, sky.g, sky.b));
    s->Set("uAmbGround", Vec3(ground.r, ground.g, ground.b));
    s->Set("uLightCount", static_cast<int>(lights.size()));
    for (size_t i = 0; i < 2; ++i) {
      std::string idx = "[" + std::to_string(i) + "]";
      // An unused slot gets black light and an empty mask, so values from the previous camera do
      // not linger.
      Vec3 dir(0, -1, 0), col(0);
      int mask = 0;
      if (i < lights.size()) {
        dir = glm::normalize(lights[i]->Direction());
        Color c = lights[i]->Color;
        col = Vec3(c.r, c.g, c.b) * lights[i]->Intensity;
        mask = lights[i]->CullingMask;
      }
      s->Set(("uLightDir" + idx).c_str(), dir);
      s->Set(("uLightColor" + idx).c_str(), col);
      s->Set(("uLightMask" + idx).c_str(), mask);
    }
    s->Set("uShadowOn", shadowOn ? 1 : 0);
    s->Set("uShadowStrength", shadowLight ? shadowLight->ShadowStrength : 0.f);
    // One texel in texture coordinates, 1 / 1024 for a 1024 map. The lower limit of 1 avoids
    // dividing by zero before a map exists.
    s->Set("uShadowTexel", Vec2(1.f / static_cast<float>(std::max(1, r.ShadowTexSize))));
    s->Set("uShadowBias", r.ShadowBias);
    if (s == r.MeshTexShader.get()) s->Set("uTex", 0);
    s->Set("uShadowMap", 1);
  }
  // The shadow map has unit 1 to itself. Unit 0 is made active again for the batches' own
  // textures.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, r.ShadowTex);
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Mirroring the picture for a texture target reverses the winding on screen; with the usual
  // setting the outsides would be culled.
  glFrontFace(toTexture ? GL_CCW : GL_CW);
  glDisable(GL_BLEND);
  DrawBatches(r.Visible, true, true);
  DrawBatches(large, true, true);

  if (!transparent.empty()) {
    // Transparent items go from far to near by the distance of their centres. Squared distances
    // give the same order without a root.
    Vec3 cp = cam->GetTransform()->Position();
    std::sort(transparent.begin(), transparent.end(), [&](const DrawItem* a, const DrawItem* b) {
      return glm::dot(a->Center - cp, a->Center - cp) > glm::dot(b->Center - cp, b->Center - cp);
    });
    glEnable(GL_BLEND);
    // Colour blends as usual, but alpha adds up as coverage, so a render texture ends with a
    // usable alpha channel.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // No sorting for batches here, since that would undo the order by distance. Neighbours that
    // happen to match still share a call.
    DrawBatches(transparent, true, false);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  DrawParticles(cam, view, proj);
  // Returns to GL's default winding for whatever draws next.
  glFrontFace(GL_CCW);
}

}  // namespace

// Needs a current GL context. Calling it again while ready does nothing and returns true.
bool Renderer::Init() {
  auto& r = R();
  if (r.Ready) return true;
  // Raised before anything is made, so objects created from here on carry the new number and older
  // ones are recognised as stale.
  r.Generation++;
  r.Ready = true;  // shaders and meshes check HasContext while they are made
  r.MeshShader = Shader::Compile("mesh", C_MeshVs, C_MeshFs);
  r.MeshTexShader = Shader::Compile("mesh-textured", C_MeshVs, std::string("#define TEXTURED\n") + C_MeshFs);
  r.DepthShader = Shader::Compile("depth", C_DepthVs, C_DepthFs);
  r.ParticleShader = Shader::Compile("particle", C_ParticleVs, C_ParticleFs);
  if (!r.MeshShader || !r.MeshTexShader || !r.DepthShader || !r.ParticleShader) {
    // Shutdown returns at once unless Ready is set, so it was necessary to set it before compiling
    // for the partial set to be released here.
    Shutdown();
    return false;
  }
  glGenBuffers(1, &r.InstanceVbo);
  glGenBuffers(1, &r.ParticleVbo);
  r.InstanceCapacity = 0;
  r.ShadowFbo = r.ShadowTex = 0;
  r.ShadowTexSize = 0;
  return true;
}

// Must run while the GL context is still current. Ready is cleared last, so HasContext stays true
// while the shaders are destroyed. Meshes and render textures are not touched; the next Init's
// generation makes them rebuild.
void Renderer::Shutdown() {
  auto& r = R();
  if (!r.Ready) return;
  r.MeshShader.reset();
  r.MeshTexShader.reset();
  r.DepthShader.reset();
  r.ParticleShader.reset();
  if (r.InstanceVbo) glDeleteBuffers(1, &r.InstanceVbo);
  if (r.ParticleVbo) glDeleteBuffers(1, &r.ParticleVbo);
  if (r.ShadowFbo) glDeleteFramebuffers(1, &r.ShadowFbo);
  if (r.ShadowTex) glDeleteTextures(1, &r.ShadowTex);
  r.InstanceVbo = r.ParticleVbo = r.ShadowFbo = r.ShadowTex = 0;
  r.InstanceCapacity = 0;
  r.ShadowTexSize = 0;
  r.Ready = false;
}

bool Renderer::HasContext() { return R().Ready; }
uint64_t Renderer::ContextGeneration() { return R().Generation; }
Event<>& Renderer::OverlayEvent() { return R().Overlay; }
// The file is written at the end of the next drawn frame. A second request before then replaces
// the first.
void Renderer::RequestScreenshot(const std::string& path) { R().ScreenshotPath = path; }
const RenderStats& Renderer::LastStats() { return R().Last; }
// A shadow map that could not be made also clears this flag; setting it to true again allows a new
// attempt.
void Renderer::SetShadowsEnabled(bool e) { R().ShadowsEnabled = e; }
bool Renderer::ShadowsEnabled() { return R().ShadowsEnabled; }
// Takes effect in the next shadow pass, which sees that the size differs and rebuilds the map.
void Renderer::SetShadowMapSize(int size) { R().ShadowSize = std::clamp(size, 256, 4096); }

// Does nothing before Init. The order is fixed: texture cameras, window cameras, overlay,
// screenshot, swap.
void Renderer::RenderFrame() {
  auto& r = R();
  if (!r.Ready) return;
  r.Stats = {};
  std::vector<Camera*> cams;
  for (Camera* c : Camera::All())
    if (!c->IsPendingDestroy() && c->IsActiveAndEnabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
    bool ta = a->TargetTexture != nullptr, tb = b->TargetTexture != nullptr;
    // Cameras with a texture target draw first, so window cameras and the overlay can show this
    // frame's picture. Within each group the lower Depth comes first, and equal depths keep their
    // list order.
    if (ta != tb) return ta;
    return a->Depth < b->Depth;
  });
  // Both the shadow pass and the cameras read the items collected here, so this comes before them.
  Gather(cams);
  ShadowPass();
  bool screenCleared = false;
  for (Camera* c : cams) {
    // The whole window is cleared to black once, before the first window camera, so parts outside
    // the cameras' rects do not keep old pixels. Later cameras draw on top.
    if (!c->TargetTexture && !screenCleared) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, Window::DrawableWidth(), Window::DrawableHeight());
      glClearColor(0, 0, 0, 1);
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      screenCleared = true;
    }
    RenderCamera(c);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, Window::DrawableWidth(), Window::DrawableHeight());
  // No camera drew to the window, but the overlay should still start from black.
  if (!screenCleared) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The overlay starts without depth test, blending or culling, and with the viewport covering the
  // whole window.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  r.Overlay.Invoke();
  // Overlay handlers may have bound another framebuffer.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!r.ScreenshotPath.empty()) {
    // Read before the swap, because the back buffer's contents are undefined after it.
    int w = 0, h = 0;
    auto px = ReadScreenPixels(w, h);
    if (WritePng(r.ScreenshotPath, w, h, px)) Log::Info("screenshot written: " + r.ScreenshotPath);
    // Cleared even when writing failed, so a bad path is not tried again every frame.
    r.ScreenshotPath.clear();
  }
  r.Last = r.Stats;
  Window::SwapBuffers();
}

// Returns RGBA rows with the top one first. Without a context the result is empty and both sizes
// are 0.
std::vector<uint8_t> Renderer::ReadScreenPixels(int& w, int& h) {
  std::vector<uint8_t> out;
  w = h = 0;
  if (!R().Ready) return out;
  w = Window::DrawableWidth();
  h = Window::DrawableHeight();
  std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  out.resize(raw.size());
  const size_t row = static_cast<size_t>(w) * 4;
  // GL delivers the bottom row first, so the rows are copied in reverse: with h = 3, output row 0
  // comes from raw row 2.
  for (int y = 0; y < h; ++y) std::memcpy(&out[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(h - 1 - y) * row], row);
  return out;
}

bool Renderer::WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& px) {
  // The buffer must hold at least w * h * 4 bytes, or the PNG writer would read past its end. An
  // empty screen read also ends here.
  if (w <= 0 || h <= 0 || px.size() < static_cast<size_t>(w) * h * 4) {
    Log::Error("nothing to write to " + path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
    Log::Error("cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace eng
