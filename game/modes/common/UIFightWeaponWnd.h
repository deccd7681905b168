#pragma once
// What the weapon windows of both fights share (base of the chapter's
// `UIPveWeaponWnd` and the endless `UISwitchWeaponWnd`): every weapon but the
// pan in table order, the weapon in hand when the window opened, the list
// view fed as items become visible, the single answer to OverHander, and the
// rewarded video for a weapon to try, one at a time.
#include <functional>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/modes/common/WeaponRTInfo.h"
#include "game/ui/UIWndBase.h"

namespace game {

class UIButton;
class UIListView;
class UIListViewItem;
class WeaponCfgEntry;

class UIFightWeaponWnd : public UIWndBase {
 public:
  static constexpr int C_PanWeaponId = 701;

  eng::Ref<UIButton> CloseBtn;
  eng::Ref<UIListView> WeaponListView;
  std::vector<WeaponRTInfo> WeaponSmallShowRTInfoList;
  std::function<void(int weaponId)> OverHander;

  // The shared fields, for the concrete window's Reflect (which sees the
  // button and list view types).
  template <class W>
  static void ReflectShared(eng::TypeInfo& t) {
    t.Field("CloseBtn", &W::CloseBtn)
        .Field("WeaponListView", &W::WeaponListView)
        .Field("WeaponSmallShowRTInfoList", &W::WeaponSmallShowRTInfoList);
  }

  const std::vector<const WeaponCfgEntry*>& CachedEntries() const { return _cachedEntryList; }
  int MasterCurWId() const { return _masterCurWId; }

 protected:
  // No video pending; the weapons listed and handed to the list view, with
  // masterWeaponId as the one in hand.
  void ShowList(int masterWeaponId);
  void HideList();
  // Calls OverHander once with the weapon and forgets it.
  void Answer(int weaponId);
  // Asks for a rewarded video to try weaponId: a paid one goes to
  // OnTryPaid, any other answers 0. False (and nothing pending) without an
  // ad service.
  bool PlayTryVideo(int weaponId);

  virtual void OnItemEnable(UIListViewItem* item) = 0;
  virtual void OnTryPaid(int weaponId) = 0;

  std::vector<const WeaponCfgEntry*> _cachedEntryList;
  int _masterCurWId = 0;
  bool _adPending = false;
};

}  // namespace game
