#pragma once
// The weapon switch window (UI state 3): every weapon but the pan, the one
// in hand marked in use, any other tried for this run through a rewarded
// video. OverHander (set by the scene) hears the weapon once: its id after a
// paid video, 0 when closed or the video failed.
#include <functional>
#include <vector>

#include "game/modes/common/WeaponRTInfo.h"
#include "game/ui/UIWndBase.h"

namespace eng {
class TypeInfo;
}

namespace game {

class UIButton;
class UIListView;
class UIListViewItem;
class WeaponCfgEntry;

class UISwitchWeaponWnd : public UIWndBase {
 public:
  static constexpr const char* C_WndName = "UISwitchWeaponWnd";
  static constexpr int C_PanWeaponId = 701;

  eng::Ref<UIButton> CloseBtn;
  eng::Ref<UIListView> WeaponListView;
  std::vector<WeaponRTInfo> WeaponSmallShowRTInfoList;
  std::function<void(int weaponId)> OverHander;

  static void Reflect(eng::TypeInfo& t);
  const std::vector<const WeaponCfgEntry*>& CachedEntries() const { return _cachedEntryList; }
  int MasterCurWeaponId() const { return _masterCurWId; }

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  void OnItemEnable(UIListViewItem* item);
  void OnTry(int weaponId);
  // Calls OverHander once with the weapon and forgets it.
  void Answer(int weaponId);

  std::vector<const WeaponCfgEntry*> _cachedEntryList;
  int _masterCurWId = 0;
  bool _adPending = false;
};

}  // namespace game
