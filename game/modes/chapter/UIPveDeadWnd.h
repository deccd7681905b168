#pragma once
// The chapter's revive offer (UI state 2), shown by the death stage: the
// shared five-second offer, answered by the chapter scene.
#include "engine/core/Object.h"
#include "game/modes/common/UIReviveOfferWnd.h"

namespace game {

class PveScene;

class UIPveDeadWnd : public UIReviveOfferWnd {
 public:
  static constexpr const char* C_WndName = "UIPveDeadWnd";
  eng::Ref<PveScene> Scene;  // handed over by the scene
  static void Reflect(eng::TypeInfo& t);

 protected:
  void Revive() override;
  void GameOver() override;
};

}  // namespace game
