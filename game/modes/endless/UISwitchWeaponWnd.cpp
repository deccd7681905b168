#include "game/modes/endless/UISwitchWeaponWnd.h"

#include "engine/core/Reflection.h"
#include "game/actors/ActorRoot.h"
#include "game/config/CfgMgr.h"
#include "game/config/WeaponCfgCategory.h"
#include "game/modes/endless/BattleLogic.h"
#include "game/modes/common/UIWeaponItem.h"
#include "game/platform/AdMgr.h"
#include "game/platform/GASys.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIListView.h"

namespace game {

DB_REGISTER_COMPONENT(UISwitchWeaponWnd);

void UISwitchWeaponWnd::Reflect(eng::TypeInfo& t) {
  t.Field("CloseBtn", &UISwitchWeaponWnd::CloseBtn)
      .Field("WeaponListView", &UISwitchWeaponWnd::WeaponListView)
      .Field("WeaponSmallShowRTInfoList", &UISwitchWeaponWnd::WeaponSmallShowRTInfoList);
}

void UISwitchWeaponWnd::OnShow() {
  _adPending = false;
  if (UIButton* b = CloseBtn.Get()) Hook(b->OnClickEvent, [this] { Answer(0); });
  _cachedEntryList.clear();
  if (const auto* weapons = CfgMgr::Instance()->GetCategory<WeaponCfgCategory>())
    for (const WeaponCfgEntry& w : weapons->GetAll())
      if (w.Id != C_PanWeaponId) _cachedEntryList.push_back(&w);
  BattleLogic* logic = BattleLogic::Instance();
  ActorRoot* master = logic ? logic->Master() : nullptr;
  _masterCurWId = master ? master->CurWeaponId : 0;
  if (UIListView* list = WeaponListView.Get()) {
    list->ItemEnableHandler = [this](UIListViewItem* item) { OnItemEnable(item); };
    list->SetItemAmount(static_cast<int>(_cachedEntryList.size()));
  }
}

void UISwitchWeaponWnd::OnHide() {
  if (UIListView* list = WeaponListView.Get()) {
    list->ItemEnableHandler = nullptr;
    list->SetItemAmount(0);
  }
  _cachedEntryList.clear();
}

void UISwitchWeaponWnd::OnItemEnable(UIListViewItem* item) {
  auto* w = dynamic_cast<UIWeaponItem*>(item);
  if (!w || w->Index < 0 || w->Index >= static_cast<int>(_cachedEntryList.size())) return;
  const WeaponCfgEntry& row = *_cachedEntryList[static_cast<size_t>(w->Index)];
  w->WeaponId = row.Id;
  w->ShowModel(WeaponSmallShowRTInfoList);
  // The one in hand is in use; any other is offered for a try.
  w->SetLook(row.Id == _masterCurWId ? UIWeaponItem::Look::Using : UIWeaponItem::Look::NotOwned, false);
  const int weaponId = row.Id;
  w->OpHandler = [this, weaponId](int op, int) {
    if (op == UIWeaponItem::C_OpTry) OnTry(weaponId);
  };
}

void UISwitchWeaponWnd::OnTry(int weaponId) {
  if (_adPending || weaponId == _masterCurWId) return;
  AdMgr* ads = AdMgr::Instance();
  if (!ads) {
    Answer(0);
    return;
  }
  _adPending = true;
  eng::Ref<UISwitchWeaponWnd> self(this);
  ads->ShowAd(
      AdType::RewardVideo, "",
      [self, weaponId](const AdSessionResult& r) {
        UISwitchWeaponWnd* w = self.Get();
        if (!w) return;
        w->_adPending = false;
        if (r.IsRewardEfftive) {
          GASys::Instance()->SwitchWeapon(weaponId);
          w->Answer(weaponId);
        } else {
          w->Answer(0);
        }
      },
      "tag");
}

void UISwitchWeaponWnd::Answer(int weaponId) {
  auto handler = std::move(OverHander);
  OverHander = nullptr;
  if (handler) handler(weaponId);
}

}  // namespace game
