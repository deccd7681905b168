#pragma once
// The boss's bar across the top of the fight HUD: its name over a wide red
// bar whose pale trail shows the damage just done, below the fight window's
// top row of controls. It shows once the fight with the boss is on (the
// last wave is down, or the boss has been hurt) and goes with the boss. The
// boss's own small bar over its head is not shown at all, so the player's
// bar is the only one over a head and cannot be mistaken for it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace game {

class ActorRoot;

class UIBossBar : public eng::Component {
 public:
  static constexpr float C_WidthShare = 0.84f;  // of the HUD's width
  static constexpr float C_BarHeight = 40;
  static constexpr float C_NameSize = 46;
  static constexpr float C_Gap = 10;              // below the top controls
  static constexpr float C_TrailPerSecond = 0.35f;  // of the bar, after a short hold
  static constexpr float C_TrailHold = 0.4f;

  eng::Ref<ActorRoot> Boss;

  // The bar for boss under the HUD root, topClearance below its top.
  static UIBossBar* Create(ActorRoot* boss, const std::string& name, eng::RectTransform* root, float topClearance);
  // The bar for boss on the scene's HUD (none without a HUD service), the
  // small bar over its head switched off first.
  static UIBossBar* CreateOnHud(ActorRoot* boss, const std::string& name);
  // The boss's small bar over its head switched off and closed.
  static void HideHeadBar(ActorRoot* boss);

  // The fight with the boss is on: show the bar from now on.
  void Engage() { _engaged = true; }
  bool Showing() const;
  float Fill() const;
  float Trail() const { return _trail; }

  void LateUpdate() override;

 private:
  eng::Ref<eng::GameObject> _panel;
  eng::Ref<eng::Image> _fill;
  eng::Ref<eng::Image> _trailImage;
  eng::Ref<eng::Text> _name;
  float _trail = 1;
  float _hold = 0;
  float _shown = 1;
  bool _engaged = false;
};

}  // namespace game
