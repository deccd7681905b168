/*
 * Mirrors the joystick's base and knob onto two images. Each LateUpdate converts screen points to
 * this rectangle's local units, then places, sizes and shows the images; if anything needed is
 * absent or a conversion fails, both are hidden.
 */
#include "game/ui/JoystickView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace game {
DB_REGISTER_COMPONENT(JoystickView);

void JoystickView::Reflect(eng::TypeInfo& t) {
  t.Field("Joystick", &JoystickView::Joystick)
      .Field("Base", &JoystickView::Base)
      .Field("Knob", &JoystickView::Knob)
      .Field("KnobScale", &JoystickView::KnobScale);
}

void JoystickView::Start() {
  // The stick reads fingers itself; its pictures must not catch them from
  // the buttons around it.
  for (eng::RectTransform* rt : {Base.Get(), Knob.Get()})
    if (rt)
      for (auto* g : rt->GetGameObject()->GetComponentsInChildren<eng::Graphic>(true)) g->RaycastTarget = false;
  // Places or hides the images at once instead of leaving them as authored until the first
  // LateUpdate.
  LateUpdate();
}

void JoystickView::OnDisable() { Show(false); }

// Switches an image just when its own active flag differs, so the call each frame costs little.
void JoystickView::Show(bool visible) {
  for (eng::RectTransform* rt : {Base.Get(), Knob.Get()})
    if (rt && rt->GetGameObject()->ActiveSelf() != visible) rt->GetGameObject()->SetActive(visible);
}

void JoystickView::LateUpdate() {
  auto* j = Joystick.Get();
  auto* area = GetGameObject()->GetComponent<eng::RectTransform>();
  auto* canvas = GetGameObject()->GetComponentInParent<eng::Canvas>();
  if (!j || !j->IsActiveAndEnabled() || !j->IsBaseVisible() || !area || !canvas) {
    Show(false);
    return;
  }
  // Screen pixels to this rectangle's units the way the event system takes
  // touches, so the knob stays under the finger at any window size.
  eng::Camera* cam = canvas->EventCamera();
  eng::Vec2 base, knob, rim;
  eng::Vec2 basePx = j->BasePosition();
  if (!eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(area, basePx, cam, base) ||
      !eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(area, j->KnobPosition(), cam, knob) ||
      !eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(area, basePx + eng::Vec2(j->BaseRadius, 0), cam,
                                                                     rim)) {
    Show(false);
    return;
  }
  // The radius is known in pixels, so it is measured between two converted points. At 2 pixels per
  // unit, a radius of 80 becomes 40 units and a diameter of 80; a KnobScale of 0.5 then gives a
  // knob of 40.
  float diameter = 2 * glm::length(rim - base);
  // Converted points are relative to the rectangle's pivot. Anchoring both images there lets the
  // points serve directly as anchored positions, and with the anchors together the size delta is
  // the full size.
  eng::Vec2 centre = area->Pivot();
  auto place = [&](eng::RectTransform* rt, eng::Vec2 at, float size) {
    if (!rt) return;
    rt->SetAnchors(centre, centre);
    rt->SetAnchoredPosition(at);
    rt->SetSizeDelta({size, size});
  };
  place(Base.Get(), base, diameter);
  place(Knob.Get(), knob, diameter * KnobScale);
  Show(true);
}

}  // namespace game
