/*
 * Narrows a panel's anchors to the safe part of the screen, as fractions of the screen size. Setup
 * reads the safe rectangle and the screen size, and Apply turns them into anchors, so Setup has to
 * run first. A simulation is static and shared by all panels; it wins over the platform, and one
 * set before Awake also wins over the environment.
 */
#include "game/ui/UISafeArea.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

DB_REGISTER_COMPONENT(UISafeArea);

void UISafeArea::Reflect(eng::TypeInfo& t) { t.Field("isAutoScale", &UISafeArea::isAutoScale); }

namespace {
// "top,bottom" insets in pixels of the current screen.
std::optional<UISafeArea::Simulation> FromEnvironment() {
  const char* env = std::getenv("DB_SAFE_AREA_SIM");
  if (!env) return std::nullopt;
  float top = 0, bottom = 0;
  // One number is enough: "60" sets the top inset to 60 and leaves the bottom at 0.
  if (std::sscanf(env, "%f,%f", &top, &bottom) < 1) return std::nullopt;
  eng::Vec2 screen = eng::Canvas::ScreenSize();
  UISafeArea::Simulation s;
  s.Display = screen;
  // On a 1080 by 1920 screen, "100,50" gives an area that starts at y 50 and is 1770 high.
  s.SafeArea = {0, bottom, screen.x, std::max(0.f, screen.y - top - bottom)};
  return s;
}
}  // namespace

void UISafeArea::Awake() {
  if (!S_simulation)
    if (auto env = FromEnvironment()) S_simulation = env;
  if (!eng::Application::IsMobilePlatform() && !S_simulation) return;
  Setup();
  Apply();
}

eng::RectTransform* UISafeArea::PanelRectTrans() {
  if (!panelRectTrans) panelRectTrans = eng::Ref<eng::RectTransform>(GetComponent<eng::RectTransform>());
  return panelRectTrans.Get();
}

void UISafeArea::Setup() {
  if (S_simulation) {
    safeArea = S_simulation->SafeArea;
    screenSize = S_simulation->Display;
    _android = S_simulation->Android;
    return;
  }
  // Without a platform safe area the whole screen is safe.
  eng::Vec2 screen = eng::Canvas::ScreenSize();
  safeArea = {0, 0, screen.x, screen.y};
  screenSize = screen;
  _android = eng::Application::Platform() == eng::RuntimePlatform::Android;
}

void UISafeArea::Apply() {
  eng::RectTransform* rt = PanelRectTrans();
  if (!rt || screenSize.x <= 0 || screenSize.y <= 0) return;
  // The two readings disagree about the orientation: keep the authored anchors.
  if (_android && safeArea.Width < safeArea.Height && screenSize.x > screenSize.y) return;
  // That example gives anchors from (0, 0.026) to (1, 0.948), since 50 / 1920 is 0.026 and 1820 /
  // 1920 is 0.948.
  rt->SetAnchors({safeArea.X / screenSize.x, safeArea.Y / screenSize.y},
                 {(safeArea.X + safeArea.Width) / screenSize.x, (safeArea.Y + safeArea.Height) / screenSize.y});
  if (!isAutoScale) return;
  eng::UiRect r = rt->Rect();
  float k = std::clamp(safeArea.Height / screenSize.y, 0.f, 1.f);
  GetTransform()->SetLocalScale({k, k, 1});
  eng::UiRect s = rt->Rect();
  s.Width *= k;
  s.Height *= k;
  rt->SetSizeDelta({r.Width - s.Width, r.Height - s.Height});
}

}  // namespace game
