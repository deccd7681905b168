/*
 * Lists the weapons with the one in hand marked, and lets the player try another for a video.
 * OnShow takes the current weapon from the run and fills the list; each row that is enabled ties
 * its try button to OnTry, which starts the video, and OnTryPaid answers with the weapon.
 */
#include "game/modes/endless/UISwitchWeaponWnd.h"

#include "engine/core/Reflection.h"
#include "game/actors/ActorRoot.h"
#include "game/config/WeaponCfgEntry.h"
#include "game/modes/endless/BattleLogic.h"
#include "game/modes/common/UIWeaponItem.h"
#include "game/platform/GASys.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIListView.h"

namespace game {

DB_REGISTER_COMPONENT(UISwitchWeaponWnd);

void UISwitchWeaponWnd::Reflect(eng::TypeInfo& t) { UIFightWeaponWnd::ReflectShared<UISwitchWeaponWnd>(t); }

void UISwitchWeaponWnd::OnShow() {
  if (UIButton* b = CloseBtn.Get()) Hook(b->OnClickEvent, [this] { Answer(0); });
  BattleLogic* logic = Run.Get();
  ActorRoot* master = logic ? logic->Master() : nullptr;
  // Without a run or a player the list still shows, with 0 as the weapon in hand.
  ShowList(master ? master->CurWeaponId : 0);
}

void UISwitchWeaponWnd::OnHide() { HideList(); }

void UISwitchWeaponWnd::OnItemEnable(UIListViewItem* item) {
  auto* w = dynamic_cast<UIWeaponItem*>(item);
  if (!w || w->Index < 0 || w->Index >= static_cast<int>(_cachedEntryList.size())) return;
  const WeaponCfgEntry& row = *_cachedEntryList[static_cast<size_t>(w->Index)];
  w->WeaponId = row.Id;
  w->ShowModel(WeaponSmallShowRTInfoList);
  // The one in hand is in use; any other is offered for a try.
  w->SetLook(row.Id == _masterCurWId ? UIWeaponItem::Look::Using : UIWeaponItem::Look::NotOwned, false);
  // The handler keeps its own copy of the id, and assigning it replaces the row's earlier handler,
  // so a row enabled again reports just its present weapon.
  const int weaponId = row.Id;
  w->OpHandler = [this, weaponId](int op, int) {
    if (op == UIWeaponItem::C_OpTry) OnTry(weaponId);
  };
}

void UISwitchWeaponWnd::OnTry(int weaponId) {
  // Taps during a pending video are dropped, so a second one cannot be started over it.
  if (_adPending || weaponId == _masterCurWId) return;
  // Without an ad service nothing can be tried: the window closes unchanged.
  if (!PlayTryVideo(weaponId)) Answer(0);
}

void UISwitchWeaponWnd::OnTryPaid(int weaponId) {
  GASys::Instance()->SwitchWeapon(weaponId);
  Answer(weaponId);
}

}  // namespace game
