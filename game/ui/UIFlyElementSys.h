#pragma once
// Coins that burst from where a reward was won and fly in a curve into the
// coin counter. The result is the effect's length in seconds, so the caller
// can update the counter when the coins arrive. Runs in unscaled time.
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "game/foundation/Singleton.h"

namespace game {

class UIFlyElementController;

class UIFlyElementSys : public Singleton<UIFlyElementSys> {
 public:
  static constexpr int C_MinCoins = 10;
  static constexpr int C_MaxCoins = 30;

  // 10 coins from a world position (of a UI element) to the scene's counter.
  float PlayFlyCoinEffect(eng::Vec3 beginPos);
  // cnt coins, clamped to [10, 30], between two world positions.
  float PlayFlyCoinEffect(eng::Vec3 beginPos, eng::Vec3 endPos, int cnt);
  static float EffectDuration(int coins);

  // The current scene's controller (found again after a scene change).
  UIFlyElementController* Controller();

 private:
  eng::Ref<UIFlyElementController> _uiFlyElementController;
};

}  // namespace game
