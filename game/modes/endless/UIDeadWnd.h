#pragma once
// The endless death window (UI state 2): the shared five-second revive
// offer, answered by the battle scene.
#include "engine/core/Object.h"
#include "game/modes/common/UIReviveOfferWnd.h"

namespace game {

class BattleScene;

class UIDeadWnd : public UIReviveOfferWnd {
 public:
  static constexpr const char* C_WndName = "UIDeadWnd";
  eng::Ref<BattleScene> Scene;  // handed over by the scene
  static void Reflect(eng::TypeInfo& t);

 protected:
  void Revive() override;
  void GameOver() override;
};

}  // namespace game
