/*
 * Draws a sprite into its rectangle as one quad, a nine-part grid or a partial fill. PopulateMesh
 * chooses the form and hands on a colour already multiplied by the group alpha. GetSprite loads
 * only when the path has changed, so the path can be set freely beforehand. Positions run upwards
 * while v runs downwards, so quads pair their min and max corners with the top-left and
 * bottom-right texture coordinates.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace eng {

DB_REGISTER_COMPONENT(Image);

void Image::Reflect(TypeInfo& t) {
  Graphic::Reflect(t);
  t.Field("Sprite", &Image::SpritePath)
      .Enum("Type", &Image::Type, {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}})
      .Enum("FillMethod", &Image::Method, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 4}})
      .Field("FillOrigin", &Image::FillOrigin)
      .Field("FillAmount", &Image::FillAmount)
      .Field("FillClockwise", &Image::FillClockwise)
      .Field("PreserveAspect", &Image::PreserveAspect)
      .Field("SliceScale", &Image::SliceScale);
}

// The path is recorded before loading, so one that yields no sprite is not tried again until it
// changes.
std::shared_ptr<Sprite> Image::GetSprite() {
  if (SpritePath != _loadedPath) {
    _loadedPath = SpritePath;
    _sprite = Sprite::Load(SpritePath);
  }
  return _sprite;
}

void Image::SetSprite(std::shared_ptr<Sprite> s) {
  _sprite = std::move(s);
  SpritePath = _sprite ? _sprite->Path : std::string();
  // Marks the path as loaded, so GetSprite keeps the given sprite instead of loading over it.
  _loadedPath = SpritePath;
}

void Image::SetSpritePath(const std::string& path) { SpritePath = path; }
void Image::SetFillAmount(float f) { FillAmount = std::clamp(f, 0.f, 1.f); }

void Image::SetNativeSize() {
  auto s = GetSprite();
  auto* rt = GetRectTransform();
  if (!s || !rt) return;
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, static_cast<float>(s->Width()));
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, static_cast<float>(s->Height()));
}

std::shared_ptr<Texture> Image::MainTexture() {
  auto s = GetSprite();
  return s ? s->Tex : nullptr;
}

void Image::PopulateMesh(UiMeshBuilder& out, float alpha) {
  auto* rt = GetRectTransform();
  if (!rt) return;
  UiRect r = rt->Rect();
  Vec4 color = Tint.ToVec4();
  color.a *= alpha;
  auto s = GetSprite();
  // Without a sprite or any border, the sliced type falls through to the plain quad below.
  if (Type == ImageType::Sliced && s && glm::dot(s->Border, s->Border) > 0) return Sliced(out, r, color);
  if (Type == ImageType::Filled) return Filled(out, r, color);
  if (PreserveAspect && s && s->Width() > 0 && s->Height() > 0) {
    // Shrinks the longer side and centres the result: a 200x100 sprite in a 300x100 rectangle is
    // drawn 200 wide, moved in by 50.
    float aspect = static_cast<float>(s->Width()) / static_cast<float>(s->Height());
    if (r.Width / std::max(r.Height, 1e-6f) > aspect) {
      float w = r.Height * aspect;
      r.X += (r.Width - w) * 0.5f;
      r.Width = w;
    } else {
      float h = r.Width / aspect;
      r.Y += (r.Height - h) * 0.5f;
      r.Height = h;
    }
  }
  out.AddQuad(r.Min(), r.Max(), s ? s->TexCoord({0, 0}) : Vec2(0), s ? s->TexCoord({1, 1}) : Vec2(1), color);
}

void Image::Sliced(UiMeshBuilder& out, const UiRect& r, Vec4 color) {
  auto s = GetSprite();
  float tw = static_cast<float>(std::max(1, s->Width())), th = static_cast<float>(std::max(1, s->Height()));
  // Border in canvas units, shrunk together when the rectangle is too small.
  float l = s->Border.x * SliceScale, b = s->Border.y * SliceScale, rr = s->Border.z * SliceScale,
        t = s->Border.w * SliceScale;
  // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, which leaves no middle
  // column. The texture coordinates still cover the full borders.
  float kx = (l + rr) > r.Width && (l + rr) > 0 ? r.Width / (l + rr) : 1.f;
  float ky = (b + t) > r.Height && (b + t) > 0 ? r.Height / (b + t) : 1.f;
  l *= kx, rr *= kx, b *= ky, t *= ky;
  float xs[4] = {r.X, r.X + l, r.X + r.Width - rr, r.X + r.Width};
  float ys[4] = {r.Y, r.Y + b, r.Y + r.Height - t, r.Y + r.Height};
  float us[4] = {0, s->Border.x / tw, 1 - s->Border.z / tw, 1};
  // v = 0 is the top row: the bottom of the rectangle is v = 1.
  float vs[4] = {1, 1 - s->Border.y / th, s->Border.w / th, 0};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      out.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, s->TexCoord({us[i], vs[j + 1]}), s->TexCoord({us[i + 1], vs[j]}),
                  color);
    }
}

void Image::Filled(UiMeshBuilder& out, const UiRect& r, Vec4 color) {
  // Clamped again because reflection can write the field without going through SetFillAmount.
  float f = std::clamp(FillAmount, 0.f, 1.f);
  if (f <= 0) return;
  auto s = GetSprite();
  auto uvAt = [&](Vec2 p) {
    Vec2 n = (p - r.Min()) / glm::max(r.Size(), Vec2(1e-6f));
    Vec2 uv(n.x, 1 - n.y);
    return s ? s->TexCoord(uv) : uv;
  };
  if (Method == FillMethod::Horizontal || Method == FillMethod::Vertical) {
    Vec2 mn = r.Min(), mx = r.Max();
    int axis = Method == FillMethod::Horizontal ? 0 : 1;
    // The quad is cut to a share of the chosen axis, measured from the left or bottom for origin 0
    // and from the far side otherwise. uvAt still measures against the whole rectangle, so the
    // sprite is cropped, not squeezed.
    float len = r.Size()[axis] * f;
    if (FillOrigin == 0) mx[axis] = mn[axis] + len;
    else mn[axis] = mx[axis] - len;
    Vec2 a = uvAt(mn), b = uvAt(mx);
    out.AddQuad(mn, mx, {a.x, b.y}, {b.x, a.y}, color);
    return;
  }
  // Radial: a fan from the centre to the rectangle's edge, split at the
  // corners so that every triangle lies exactly on the rectangle.
  Vec2 c = r.Center();
  float hw = r.Width * 0.5f, hh = r.Height * 0.5f;
  if (hw <= 0 || hh <= 0) return;
  const float pi = 3.14159265358979f;
  // Origins 1, 2 and 3 start at the right, top and left, others at the bottom. Angles grow
  // anticlockwise, hence the negative direction for clockwise.
  float start = (FillOrigin == 1 ? 0.f : FillOrigin == 2 ? 0.5f : FillOrigin == 3 ? 1.f : -0.5f) * pi;
  float dir = FillClockwise ? -1.f : 1.f;
  float sweep = f * 2 * pi;
  auto edge = [&](float a) {
    Vec2 d(std::cos(a), std::sin(a));
    // Distances along the ray to the vertical and horizontal sides; the nearer one is the edge.
    // The huge value rules out sides the ray runs parallel to.
    float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
  };
  std::vector<float> steps{0};
  float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
  for (float ca : corners)
    for (int k = -2; k <= 2; ++k) {
      // Corner angles are tried over several whole turns to find the one inside the sweep.
      // Clockwise from the bottom of a square, the corner at pi/4 gives -3pi/4 and is rejected,
      // but one turn less gives 5pi/4, which a full sweep includes.
      float rel = (ca + static_cast<float>(k) * 2 * pi - start) * dir;
      if (rel > 0 && rel < sweep) steps.push_back(rel);
    }
  steps.push_back(sweep);
  std::sort(steps.begin(), steps.end());
  UiVertex vc{{c.x, c.y, 0}, uvAt(c), color};
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    // Skips the empty slice left when the sweep ends on a corner.
    if (steps[i + 1] - steps[i] < 1e-6f) continue;
    Vec2 p0 = edge(start + dir * steps[i]), p1 = edge(start + dir * steps[i + 1]);
    out.AddTriangle(vc, {{p0.x, p0.y, 0}, uvAt(p0), color}, {{p1.x, p1.y, 0}, uvAt(p1), color});
  }
}

}  // namespace eng
