/*
 * Draws one tinted quad over the element's rectangle, or nothing without a RectTransform.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace eng {

DB_REGISTER_COMPONENT(RawImage);

void RawImage::Reflect(TypeInfo& t) {
  Graphic::Reflect(t);
}

void RawImage::PopulateMesh(UiMeshBuilder& out, float alpha) {
  auto* rt = GetRectTransform();
  if (!rt) return;
  UiRect r = rt->Rect();
  Vec4 color = Tint.ToVec4();
  color.a *= alpha;
  // UvRect holds a corner and a size: x 0.25 with z 0.5 spans 0.25 to 0.75.
  out.AddQuad(r.Min(), r.Max(), {UvRect.x, UvRect.y}, {UvRect.x + UvRect.z, UvRect.y + UvRect.w}, color);
}

}  // namespace eng
