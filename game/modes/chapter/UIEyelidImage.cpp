#include "game/modes/chapter/UIEyelidImage.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace game {

DB_REGISTER_COMPONENT(UIEyelidImage);

void UIEyelidImage::Reflect(eng::TypeInfo& t) {
  eng::Graphic::Reflect(t);
  t.Field("_Param", &UIEyelidImage::Param);
}

void UIEyelidImage::SetVector(std::string_view name, eng::Vec4 v) {
  if (name == C_ParamName) Param = v;
}

eng::Vec4 UIEyelidImage::GetVector(std::string_view name) const { return name == C_ParamName ? Param : eng::Vec4(0); }

void UIEyelidImage::PopulateMesh(eng::UiMeshBuilder& out, float alpha) {
  eng::RectTransform* rt = GetRectTransform();
  if (!rt) return;
  eng::UiRect r = rt->Rect();
  float open = std::clamp(Param.y, 0.f, 1.f);
  if (open >= 1) return;  // eyes wide open: nothing covers the view
  // Each lid covers (1 - open) of its half; a soft band fades its edge.
  float half = r.Height * 0.5f;
  float cover = half * (1 - open);
  float soft = std::clamp(Param.x, 0.f, 1.f) * 0.25f * r.Height * open;
  eng::Vec4 solid = Tint.ToVec4();
  solid.a *= alpha;
  float top = r.Y + r.Height;
  float bottom = r.Y;
  // Solid parts.
  out.AddQuad({r.X, top - cover}, {r.X + r.Width, top}, {0, 0}, {1, 1}, solid);
  out.AddQuad({r.X, bottom}, {r.X + r.Width, bottom + cover}, {0, 0}, {1, 1}, solid);
  if (soft <= 0) return;
  // Fading edges in a few steps toward the open middle.
  constexpr int C_Steps = 12;
  for (int i = 0; i < C_Steps; ++i) {
    eng::Vec4 c = solid;
    c.a *= 1.f - (i + 0.5f) / C_Steps;
    float a0 = soft * i / C_Steps;
    float a1 = soft * (i + 1) / C_Steps;
    out.AddQuad({r.X, top - cover - a1}, {r.X + r.Width, top - cover - a0}, {0, 0}, {1, 1}, c);
    out.AddQuad({r.X, bottom + cover + a0}, {r.X + r.Width, bottom + cover + a1}, {0, 0}, {1, 1}, c);
  }
}

}  // namespace game
