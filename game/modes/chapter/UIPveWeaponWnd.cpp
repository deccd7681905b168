/*
 * Lets the player change weapon during a chapter run. OnShow fills the list, OnItemEnable dresses
 * each row as it appears, and a row's button comes back through OnItemOp, which either answers
 * with the weapon or starts the rewarded video that ends in OnTryPaid. A row's index is also its
 * place in _cachedEntryList, and every lookup here relies on that. The guide mark is placed a
 * frame after showing, on the recommended weapon's active button.
 */
#include "game/modes/chapter/UIPveWeaponWnd.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "game/actors/ActorRoot.h"
#include "game/config/WeaponCfgEntry.h"
#include "game/modes/chapter/PveLogic.h"
#include "game/modes/chapter/RecommendedWeapon.h"
#include "game/modes/common/UIWeaponItem.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/PveData.h"
#include "game/platform/GASys.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIListView.h"

namespace game {

DB_REGISTER_COMPONENT(UIPveWeaponWnd);

void UIPveWeaponWnd::Reflect(eng::TypeInfo& t) {
  UIFightWeaponWnd::ReflectShared<UIPveWeaponWnd>(t);
  t.Field("_guideRecommendWeaponGo", &UIPveWeaponWnd::_guideRecommendWeaponGo);
}

void UIPveWeaponWnd::OnShow() {
  if (UIButton* b = CloseBtn.Get()) Hook(b->OnClickEvent, [this] {
      // Closing answers 0, no change, before the run gets the chance to show its own guide.
      Answer(0);
      if (PveLogic* run = Run.Get()) run->TryShowUseRecommendWeaponGuide();
    });
  PveLogic* run = Run.Get();
  ActorRoot* master = run ? run->Master() : nullptr;
  // The weapon in the fighter's hand can differ from the profile's, for instance when one is lent
  // for the run, so the profile is only the fallback without a player.
  ShowList(master ? master->CurWeaponId : DataMgr::Instance()->UsingWeaponId());
  // Hidden until the next frame, so that it does not show at a stale place first.
  if (eng::GameObject* guide = _guideRecommendWeaponGo.Get()) guide->SetActive(false);
  StartRoutine(PlaceRecommendGuideWhenLaidOut());
}

eng::Routine UIPveWeaponWnd::PlaceRecommendGuideWhenLaidOut() {
  // The list and the canvas settle their layout in the frame they show.
  co_await eng::NextFrame();
  PlaceRecommendGuide();
}

void UIPveWeaponWnd::OnHide() { HideList(); }

void UIPveWeaponWnd::PlaceRecommendGuide() {
  eng::GameObject* guide = _guideRecommendWeaponGo.Get();
  if (!guide) return;
  int recommended = 0;
  UIWeaponItem* item = nullptr;
  // With the recommended weapon already in hand item stays null, and the mark is hidden below.
  if (!RecommendedWeapon::IsUsingRecommendedWeapon(recommended)) item = ItemOf(recommended);
  // On the item's button: the try button, or the use button of a weapon
  // owned or paid for this run (the player still does not hold it).
  UIButton* btn = nullptr;
  if (item)
    for (UIButton* b : {item->TryBtn.Get(), item->UseBtn.Get()})
      if (b && b->GetGameObject()->ActiveSelf()) btn = b;
  if (!btn) {
    guide->SetActive(false);
    return;
  }
  // Same place as the button, drawn over the whole window.
  guide->GetTransform()->SetPosition(btn->GetTransform()->Position());
  guide->GetTransform()->SetAsLastSibling();
  guide->SetActive(true);
}

void UIPveWeaponWnd::OnItemEnable(UIListViewItem* li) {
  auto* item = dynamic_cast<UIWeaponItem*>(li);
  // The index is checked before it is used, as it comes from the list and not from the entries.
  if (!item || item->Index < 0 || item->Index >= static_cast<int>(_cachedEntryList.size())) return;
  const int wId = _cachedEntryList[static_cast<size_t>(item->Index)]->Id;
  item->WeaponId = wId;
  item->ShowModel(WeaponSmallShowRTInfoList);
  // Tested first: the weapon in hand is usually owned too and would otherwise offer its use
  // button.
  if (wId == _masterCurWId) item->SetLook(UIWeaponItem::Look::Using, false);
  else if (DataMgr::Instance()->CheckIsOwnWeapon(wId) || PveData::Instance()->CheckTryWeaponIdAdFlag(wId))
    item->SetLook(UIWeaponItem::Look::Owned, false);
  else item->SetLook(UIWeaponItem::Look::NotOwned, false);
  item->OpHandler = [this](int op, int index) { OnItemOp(op, index); };
  item->MainHandler = nullptr;
}

void UIPveWeaponWnd::OnItemOp(int op, int index) {
  if (index < 0 || index >= static_cast<int>(_cachedEntryList.size())) return;
  const int wId = _cachedEntryList[static_cast<size_t>(index)]->Id;
  if (op == UIWeaponItem::C_OpUse) {
    Answer(wId);
    return;
  }
  // While a video is pending further taps on try are ignored, so one choice cannot start two.
  if (op != UIWeaponItem::C_OpTry || _adPending) return;
  PlayTryVideo(wId);  // without an ad service the window stays open
}

void UIPveWeaponWnd::OnTryPaid(int weaponId) {
  RecommendedWeapon::SwitchWeaponInBattle();
  GASys::Instance()->SwitchWeapon(weaponId);
  Answer(weaponId);
  // From now on OnItemEnable shows this weapon as owned, so taking it again needs no second video.
  PveData::Instance()->RecordTryWeaponIdAdFlag(weaponId);
}

UIWeaponItem* UIPveWeaponWnd::ItemOf(int weaponId) const {
  UIListView* list = WeaponListView.Get();
  if (!list) return nullptr;
  // The entry's position doubles as the list index, the reverse of the lookup in OnItemEnable.
  for (size_t i = 0; i < _cachedEntryList.size(); ++i)
    if (_cachedEntryList[i]->Id == weaponId) return dynamic_cast<UIWeaponItem*>(list->GetItem(static_cast<int>(i)));
  return nullptr;
}

}  // namespace game
