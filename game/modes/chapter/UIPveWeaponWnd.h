#pragma once
// The weapon change in the middle of a chapter run (chapter UI state 3): an
// owned weapon, or one already paid for by an ad in this run, is taken at
// once; any other after a rewarded ad. The window answers OverHander exactly
// once, with the weapon or 0 for no change, and points at the level's
// recommended weapon while the player holds another.
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/modes/common/WeaponRTInfo.h"
#include "game/ui/UIWndBase.h"

namespace eng {
class TypeInfo;
}

namespace game {

class UIButton;
class UIListView;
class UIListViewItem;
class UIWeaponItem;
class WeaponCfgEntry;

class UIPveWeaponWnd : public UIWndBase {
 public:
  static constexpr const char* C_WndName = "UIPveWeaponWnd";
  static constexpr int C_HiddenWeaponId = 701;

  eng::Ref<UIButton> CloseBtn;
  eng::Ref<UIListView> WeaponListView;
  std::vector<WeaponRTInfo> WeaponSmallShowRTInfoList;
  eng::Ref<eng::GameObject> _guideRecommendWeaponGo;
  std::function<void(int weaponId)> OverHander;

  static void Reflect(eng::TypeInfo& t);

  UIWeaponItem* ItemOf(int weaponId) const;
  int MasterCurWId() const { return _masterCurWId; }

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  void OnItemEnable(UIListViewItem* item);
  void OnItemOp(int op, int index);
  void Answer(int weaponId);
  void PlaceRecommendGuide();
  eng::Routine PlaceRecommendGuideWhenLaidOut();

  std::vector<const WeaponCfgEntry*> _cachedEntryList;
  int _masterCurWId = 0;
  bool _adPending = false;
};

}  // namespace game
