/*
 * Shows one weapon in the switch list and reports a press on its try button. RefreshIcon binds the
 * item to a weapon, ResetState picks its look, and the click handler passes the bound id to
 * TryHandler.
 */
#include "game/modes/endless/UISwitchWeaponItem.h"

#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/config/WeaponCfgEntry.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIRTImage.h"

namespace game {

DB_REGISTER_COMPONENT(UISwitchWeaponItem);

void UISwitchWeaponItem::Reflect(eng::TypeInfo& t) {
  UIListViewItem::Reflect(t);
  t.Field("Bg1", &UISwitchWeaponItem::Bg1)
      .Field("Bg3", &UISwitchWeaponItem::Bg3)
      .Field("UsingFlag", &UISwitchWeaponItem::UsingFlag)
      .Field("TryBtn", &UISwitchWeaponItem::TryBtn)
      .Field("IconRT", &UISwitchWeaponItem::IconRT)
      .Field("NameText", &UISwitchWeaponItem::NameText);
}

void UISwitchWeaponItem::Awake() {
  if (UIButton* b = TryBtn.Get())
    _subs.push_back(b->OnClickEvent.Subscribe(this, [this] {
      // WeaponId is read at the click, so the weapon last given to RefreshIcon is reported.
      if (TryHandler) TryHandler(WeaponId);
    }));
}

void UISwitchWeaponItem::OnDestroy() {
  // The subscribed lambda captures this, so the subscriptions go before the base class tears down.
  _subs.clear();
  UIListViewItem::OnDestroy();
}

void UISwitchWeaponItem::RefreshIcon(const WeaponCfgEntry& row, const WeaponRTInfo* setUp) {
  WeaponId = row.Id;
  if (eng::Text* t = NameText.Get()) t->SetText(row.Name);
  UIRTImage* rt = IconRT.Get();
  // The id and name are already set, so an item without a preview image still works.
  if (!rt) return;
  // Row id 5 gives the address "Weapons/5".
  const std::string model = C_WeaponModelFmt + std::to_string(row.Id);
  if (setUp)
    rt->SetModelAddr(model, setUp->Pos, setUp->Scale, setUp->Rotate, setUp->OthSize);
  else
    rt->SetModelAddr(model);
}

void UISwitchWeaponItem::ResetState(bool inUse) {
  // Switching everything off first keeps parts of the previous look from staying on when the item
  // changes between in use and on offer.
  for (auto* go : {&Bg1, &Bg3, &UsingFlag})
    if (eng::GameObject* g = go->Get()) g->SetActive(false);
  if (UIButton* b = TryBtn.Get()) b->GetGameObject()->SetActive(false);
  if (inUse) {
    if (eng::GameObject* g = Bg1.Get()) g->SetActive(true);
    if (eng::GameObject* g = UsingFlag.Get()) g->SetActive(true);
  } else {
    if (eng::GameObject* g = Bg3.Get()) g->SetActive(true);
    if (UIButton* b = TryBtn.Get()) b->GetGameObject()->SetActive(true);
  }
}

}  // namespace game
