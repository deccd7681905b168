/*
 * Draws one weapon of a list and passes its button clicks on. Awake subscribes to the buttons
 * once, and the handlers are read at click time, so a window may set or replace OpHandler and
 * MainHandler later. SetLook picks the parts for the ownership state, and ShowModel puts the
 * weapon's model into the picture.
 */
#include "game/modes/common/UIWeaponItem.h"

#include "engine/core/Reflection.h"
#include "game/foundation/TextFormat.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIRTImage.h"

namespace game {

DB_REGISTER_COMPONENT(UIWeaponItem);

void UIWeaponItem::Reflect(eng::TypeInfo& t) {
  t.Field("DefaultSize", &UIWeaponItem::DefaultSize)
      .Field("Bg1", &UIWeaponItem::Bg1)
      .Field("Bg2", &UIWeaponItem::Bg2)
      .Field("Bg3", &UIWeaponItem::Bg3)
      .Field("SelingGo", &UIWeaponItem::SelingGo)
      .Field("IconRT", &UIWeaponItem::IconRT)
      .Field("UseBtn", &UIWeaponItem::UseBtn)
      .Field("UnlockBtn", &UIWeaponItem::UnlockBtn)
      .Field("TryBtn", &UIWeaponItem::TryBtn)
      .Field("MainBtn", &UIWeaponItem::MainBtn)
      .Field("UsingFlag", &UIWeaponItem::UsingFlag);
}

void UIWeaponItem::Awake() {
  auto on = [this](const eng::Ref<UIButton>& b, std::function<void()> f) {
    // Each subscription is kept in _subs, so it lives as long as the item; a button that was not
    // assigned is skipped.
    if (UIButton* btn = b.Get()) _subs.push_back(btn->OnClickEvent.Subscribe(this, std::move(f)));
  };
  on(UseBtn, [this] { Report(C_OpUse); });
  on(UnlockBtn, [this] { Report(C_OpUnlock); });
  on(TryBtn, [this] { Report(C_OpTry); });
  on(MainBtn, [this] {
    if (MainHandler) MainHandler(Index);
  });
}

void UIWeaponItem::Report(int op) const {
  if (OpHandler) OpHandler(op, Index);
}

void UIWeaponItem::SetLook(Look look, bool unlockBtn) {
  // Takes both kinds of reference: a GameObject is switched itself, a component such as a button
  // through the object it sits on. Empty references are passed over.
  auto set = [](auto& r, bool on) {
    if (auto* p = r.Get()) {
      if constexpr (std::is_same_v<std::remove_reference_t<decltype(*p)>, eng::GameObject>) p->SetActive(on);
      else p->GetGameObject()->SetActive(on);
    }
  };
  set(Bg1, look == Look::Using);
  set(UsingFlag, look == Look::Using);
  set(Bg2, look == Look::Owned);
  set(UseBtn, look == Look::Owned);
  set(Bg3, look == Look::NotOwned);
  set(UnlockBtn, look == Look::NotOwned && unlockBtn);
  set(TryBtn, look == Look::NotOwned && !unlockBtn);
}

void UIWeaponItem::ShowModel(const std::vector<WeaponRTInfo>& infos) { ShowWeaponModel(IconRT.Get(), WeaponId, infos); }

// The record places and turns the model; its size then follows the model,
// so a long pole and a round melon both fill their picture.
void UIWeaponItem::ShowWeaponModel(UIRTImage* rt, int weaponId, const std::vector<WeaponRTInfo>& infos) {
  if (!rt) return;
  // Weapon 701 gives "Weapons/701".
  const std::string path = TextFormat(C_WeaponModelFmt, weaponId);
  if (const WeaponRTInfo* i = WeaponRTInfo::Find(infos, weaponId)) rt->SetModelAddr(path, i->Pos, i->Scale, i->Rotate, i->OthSize);
  else rt->SetModelAddr(path);
  // Must follow SetModelAddr, since the fit measures the model that was just set.
  rt->FitModelToView();
}

void UIWeaponItem::OnItemSelected() {
  if (eng::GameObject* s = SelingGo.Get()) s->SetActive(true);
}

void UIWeaponItem::OnItemDisSelected() {
  if (eng::GameObject* s = SelingGo.Get()) s->SetActive(false);
}

}  // namespace game
