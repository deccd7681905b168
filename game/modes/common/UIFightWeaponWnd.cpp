/*
 * Fills the weapon list from the config and hands the player's decision to OverHander. A derived
 * window calls ShowList and HideList around its display, supplies OnItemEnable for the rows, and
 * may offer a weapon through PlayTryVideo, which ends in OnTryPaid or in Answer(0).
 */
#include "game/modes/common/UIFightWeaponWnd.h"

#include "game/config/CfgMgr.h"
#include "game/config/WeaponCfgCategory.h"
#include "game/platform/AdMgr.h"
#include "game/ui/UIListView.h"

namespace game {

void UIFightWeaponWnd::ShowList(int masterWeaponId) {
  _adPending = false;
  _cachedEntryList.clear();
  if (const auto* weapons = CfgMgr::Instance()->GetCategory<WeaponCfgCategory>())
    for (const WeaponCfgEntry& w : weapons->GetAll())
      if (w.Id != C_PanWeaponId) _cachedEntryList.push_back(&w);
  // Set before the item amount, because rows enabled by that call may already compare themselves
  // with the held weapon.
  _masterCurWId = masterWeaponId;
  if (UIListView* list = WeaponListView.Get()) {
    list->ItemEnableHandler = [this](UIListViewItem* item) { OnItemEnable(item); };
    list->SetItemAmount(static_cast<int>(_cachedEntryList.size()));
  }
}

void UIFightWeaponWnd::HideList() {
  if (UIListView* list = WeaponListView.Get()) {
    // The handler captures this window, so it is dropped first; emptying the list then cannot call
    // back into it.
    list->ItemEnableHandler = nullptr;
    list->SetItemAmount(0);
  }
  _cachedEntryList.clear();
}

void UIFightWeaponWnd::Answer(int weaponId) {
  // Taken out before the call, so a second Answer finds nothing to call, even from inside the
  // handler.
  auto handler = std::move(OverHander);
  OverHander = nullptr;
  if (handler) handler(weaponId);
}

bool UIFightWeaponWnd::PlayTryVideo(int weaponId) {
  AdMgr* ads = AdMgr::Instance();
  // False means no video was started and no answer will follow, which leaves the next step to the
  // caller.
  if (!ads) return false;
  _adPending = true;
  eng::Ref<UIFightWeaponWnd> self(this);
  ads->ShowAd(
      AdType::RewardVideo, "",
      [self, weaponId](const AdSessionResult& r) {
        UIFightWeaponWnd* w = self.Get();
        if (!w) return;
        w->_adPending = false;
        // A video without reward answers 0. A rewarded one leaves answering to OnTryPaid, which
        // receives the weapon id captured at the start.
        if (r.IsRewardEfftive)
          w->OnTryPaid(weaponId);
        else
          w->Answer(0);
      },
      "tag");
  return true;
}

}  // namespace game
