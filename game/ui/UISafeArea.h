#pragma once
// Fits a panel into the device's safe area (notches, rounded corners) on
// phones. On the desktop a simulated phone can be set (SetSimulation, or the
// environment variable DB_SAFE_AREA_SIM="top,bottom" insets in pixels), so
// the fit can be seen and tested.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/UiRect.h"

namespace eng {
class RectTransform;
class TypeInfo;
}  // namespace eng

namespace game {

class UISafeArea : public eng::Component {
 public:
  struct Simulation {
    eng::UiRect SafeArea;      // pixels, origin bottom-left
    eng::Vec2 Display{0};      // pixels
    bool Android = false;      // apply the Android orientation check
  };
  static void SetSimulation(std::optional<Simulation> s) { S_simulation = std::move(s); }
  static const std::optional<Simulation>& GetSimulation() { return S_simulation; }

  eng::Ref<eng::RectTransform> panelRectTrans;
  bool isAutoScale = false;
  eng::UiRect safeArea;
  eng::Vec2 screenSize{0};

  static void Reflect(eng::TypeInfo& t);
  void Awake() override;

  void Setup();
  void Apply();
  eng::RectTransform* PanelRectTrans();

 private:
  static inline std::optional<Simulation> S_simulation;
  bool _android = false;
};

}  // namespace game
