/*
 * Names a window and fits its scaler once in Awake, then turns activation and deactivation into
 * the window's own hooks.
 */
#include "game/ui/UIWndBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

DB_REGISTER_COMPONENT(UIWndBase);

void UIWndBase::Reflect(eng::TypeInfo&) {}

float UIWndBase::MatchForScreen(float width, float height) {
  // A height of zero gives 0 instead of a division by zero. A 1536 by 2048 screen has ratio 0.75
  // and gives 1.
  if (height <= 0) return 0;
  // Exactly 9:16 matches width.
  return static_cast<double>(width) / static_cast<double>(height) > 0.5625 ? 1.f : 0.f;
}

void UIWndBase::Awake() {
  WndName = GetGameObject()->Name();
  if (auto* scaler = GetComponent<eng::CanvasScaler>()) {
    eng::Vec2 screen = eng::Canvas::ScreenSize();
    scaler->MatchWidthOrHeight = MatchForScreen(screen.x, screen.y);
  }
  OnCreate();
}

void UIWndBase::OnEnable() { OnShow(); }

void UIWndBase::OnDisable() {
  _hooks.clear();
  OnHide();
}

}  // namespace game
