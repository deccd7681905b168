#pragma once
// The weapon switch window (UI state 3): every weapon but the pan, the one
// in hand marked in use, any other tried for this run through a rewarded
// video. OverHander (set by the scene) hears the weapon once: its id after a
// paid video, 0 when closed or the video failed.
#include "game/modes/common/UIFightWeaponWnd.h"

namespace eng {
class TypeInfo;
}

namespace game {

class BattleLogic;

class UISwitchWeaponWnd : public UIFightWeaponWnd {
 public:
  static constexpr const char* C_WndName = "UISwitchWeaponWnd";
  eng::Ref<BattleLogic> Run;  // handed over by the scene: the run whose player switches

  static void Reflect(eng::TypeInfo& t);
  int MasterCurWeaponId() const { return _masterCurWId; }

 protected:
  void OnShow() override;
  void OnHide() override;
  void OnItemEnable(UIListViewItem* item) override;
  void OnTryPaid(int weaponId) override;

 private:
  void OnTry(int weaponId);
};

}  // namespace game
