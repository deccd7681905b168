#pragma once
// The weapon change in the middle of a chapter run (chapter UI state 3): an
// owned weapon, or one already paid for by an ad in this run, is taken at
// once; any other after a rewarded ad. The window answers OverHander exactly
// once, with the weapon or 0 for no change, and points at the level's
// recommended weapon while the player holds another.
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/modes/common/UIFightWeaponWnd.h"

namespace eng {
class TypeInfo;
}

namespace game {

class PveLogic;
class UIWeaponItem;

class UIPveWeaponWnd : public UIFightWeaponWnd {
 public:
  static constexpr const char* C_WndName = "UIPveWeaponWnd";
  static constexpr int C_HiddenWeaponId = C_PanWeaponId;

  eng::Ref<PveLogic> Run;  // handed over by the scene: the run whose player changes weapon
  eng::Ref<eng::GameObject> _guideRecommendWeaponGo;

  static void Reflect(eng::TypeInfo& t);

  UIWeaponItem* ItemOf(int weaponId) const;

 protected:
  void OnShow() override;
  void OnHide() override;
  void OnItemEnable(UIListViewItem* item) override;
  void OnTryPaid(int weaponId) override;

 private:
  void OnItemOp(int op, int index);
  void PlaceRecommendGuide();
  eng::Routine PlaceRecommendGuideWhenLaidOut();
};

}  // namespace game
