/*
 * Lists the weapons and runs what the player does with them, with _curWid naming the weapon in the
 * detail pane. OnShow hooks the buttons, fills the list and picks the first detail; from then on
 * RefreshWeaponDetail redraws the pane, while RefreshItemState redraws single list items. Level up
 * and buy change the save in one batch and then redraw; unlock and trial wait for a rewarded ad
 * and finish in its callback, which may come after the window is gone. List handlers pass indexes
 * into _cachedEntryList, so that list has to match the item amount.
 */
#include "game/home/UIWeaponWnd.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/config/CfgMgr.h"
#include "game/config/WeaponCfgCategory.h"
#include "game/config/WeaponLvCfgEntry.h"
#include "game/foundation/TextFormat.h"
#include "game/home/HomeFlowCalls.h"
#include "game/home/UIWeaponAttrItem.h"
#include "game/modes/common/UIWeaponItem.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/PveData.h"
#include "game/persistence/SaveBatch.h"
#include "game/platform/AdMgr.h"
#include "game/platform/GASys.h"
#include "game/ui/EffectService.h"
#include "game/ui/UIButton.h"
#include "game/ui/UICommon.h"
#include "game/ui/UIListView.h"
#include "game/ui/UIRTImage.h"
#include "game/ui/UIService.h"

namespace game {

DB_REGISTER_COMPONENT(UIWeaponWnd);

void UIWeaponWnd::Reflect(eng::TypeInfo& t) {
  t.Field("TitleText", &UIWeaponWnd::TitleText)
      .Field("DescText", &UIWeaponWnd::DescText)
      .Field("NowLvTitleText", &UIWeaponWnd::NowLvTitleText)
      .Field("UpLvCoinCntText", &UIWeaponWnd::UpLvCoinCntText)
      .Field("BuyCoinCntText", &UIWeaponWnd::BuyCoinCntText)
      .Field("CloseBtn", &UIWeaponWnd::CloseBtn)
      .Field("UpLvBtn", &UIWeaponWnd::UpLvBtn)
      .Field("BuyBtn", &UIWeaponWnd::BuyBtn)
      .Field("TryBtn", &UIWeaponWnd::TryBtn)
      .Field("WeaponListView", &UIWeaponWnd::WeaponListView)
      .Field("ShowRT", &UIWeaponWnd::ShowRT)
      .Field("WeaponBigShowRTInfoList", &UIWeaponWnd::WeaponBigShowRTInfoList)
      .Field("WeaponSmallShowRTInfoList", &UIWeaponWnd::WeaponSmallShowRTInfoList)
      .Field("MaxLvSignGo", &UIWeaponWnd::MaxLvSignGo)
      .Field("UIAttrItemList", &UIWeaponWnd::UIAttrItemList)
      .Field("_unlockTipsText", &UIWeaponWnd::_unlockTipsText)
      .Field("_tempText", &UIWeaponWnd::_tempText)
      .Field("_upLvEffectPath", &UIWeaponWnd::_upLvEffectPath);
}

namespace {
// Level rows are keyed weapon * 1000 + level, so weapon 101 at level 7 is row 101007. The cast
// comes before the multiplication to keep it in 64 bits. Callers take null for the level after the
// last as "no next level".
const WeaponLvCfgEntry* LvRow(int wId, int lv) {
  return CfgMgr::Instance()->GetEntry<WeaponLvCfgEntry>(static_cast<int64_t>(wId) * 1000 + lv);
}
void SetActive(const eng::Ref<UIButton>& b, bool on) {
  if (UIButton* btn = b.Get()) btn->GetGameObject()->SetActive(on);
}
bool IsActive(const eng::Ref<UIButton>& b) { return b && b->GetGameObject()->ActiveSelf(); }
}  // namespace

const WeaponCfgEntry* UIWeaponWnd::Row(int wId) const { return CfgMgr::Instance()->GetEntry<WeaponCfgEntry>(wId); }

// Gives -1 for a weapon that is not listed, such as C_HiddenWeaponId; callers have to test for it
// before indexing.
int UIWeaponWnd::IndexOf(int wId) const {
  for (size_t i = 0; i < _cachedEntryList.size(); ++i)
    if (_cachedEntryList[i]->Id == wId) return static_cast<int>(i);
  return -1;
}

UIWeaponItem* UIWeaponWnd::ItemOf(int weaponId) const {
  UIListView* list = WeaponListView.Get();
  int i = IndexOf(weaponId);
  return list && i >= 0 ? dynamic_cast<UIWeaponItem*>(list->GetItem(i)) : nullptr;
}

void UIWeaponWnd::OnShow() {
  _adPending = false;
  // Coins can change while the window is open. The buy button matters only for an unowned weapon
  // sold for coins; the level button is worked out again on each change.
  Hook(DataMgr::Instance()->ChangeCoinCntEvent, [this](int, int) {
    const WeaponCfgEntry* row = Row(_curWid);
    if (row && row->UnlockType == WeaponUnlockType::Buy && !DataMgr::Instance()->CheckIsOwnWeapon(_curWid))
      RefreshBuyBtnState();
    RefreshUpLvBtnState();
  });
  if (UIButton* b = CloseBtn.Get()) Hook(b->OnClickEvent, [this] {
      // Closing by hand drops the focus left by a trial, so the next show starts at the weapon in
      // use.
      _shouldFocusSelectWeapon = false;
      if (UIService* ui = UIService::Instance()) ui->ShowState(0);
    });
  if (UIButton* b = UpLvBtn.Get()) Hook(b->OnClickEvent, [this] { OnUpLv(); });
  if (UIButton* b = BuyBtn.Get()) Hook(b->OnClickEvent, [this] { OnBuy(); });
  if (UIButton* b = TryBtn.Get()) Hook(b->OnClickEvent, [this] { OnTry(_curWid, false); });

  // The list holds pointers into the config table, not copies; OnHide empties it again.
  _cachedEntryList.clear();
  if (const auto* table = CfgMgr::Instance()->GetCategory<WeaponCfgCategory>())
    for (const WeaponCfgEntry& e : table->GetAll())
      if (e.Id != C_HiddenWeaponId) _cachedEntryList.push_back(&e);
  UIListView* list = WeaponListView.Get();
  if (list) {
    // Set before the amount, so that items enabled while the list fills already get their weapon.
    list->ItemEnableHandler = [this](UIListViewItem* item) { OnItemEnable(item); };
    list->SetItemAmount(static_cast<int>(_cachedEntryList.size()));
  }

  const int using_ = DataMgr::Instance()->UsingWeaponId();
  // After a trial started from an item, _curWid still names the tried weapon and is selected
  // again. Otherwise index stays -1 and the weapon in use is taken.
  int index = _shouldFocusSelectWeapon ? IndexOf(_curWid) : -1;
  int shown = _curWid;
  if (index < 0) {
    index = IndexOf(using_);
    shown = using_;
    if (index < 0) index = 0;  // the using weapon is not listed: first item, its detail
  }
  if (list && !_cachedEntryList.empty()) list->SelectItem(index, false);
  RefreshWeaponDetail(shown);
  if (eng::Text* t = _tempText.Get()) t->SetText(eng::Prefs::GetString(DataMgr::C_StorageKey));
}

void UIWeaponWnd::OnHide() {
  if (UIRTImage* rt = ShowRT.Get()) rt->Release();
  if (UIListView* list = WeaponListView.Get()) {
    // The list is emptied while the handler and the entries still exist; dropping the entries
    // first would leave live items with indexes into nothing.
    list->SetItemAmount(0);
    list->ItemEnableHandler = nullptr;
  }
  _cachedEntryList.clear();
}

void UIWeaponWnd::OnItemEnable(UIListViewItem* li) {
  auto* item = dynamic_cast<UIWeaponItem*>(li);
  // The index is checked against the entries because it is used to read them on the next line.
  if (!item || item->Index < 0 || item->Index >= static_cast<int>(_cachedEntryList.size())) return;
  item->WeaponId = _cachedEntryList[static_cast<size_t>(item->Index)]->Id;
  item->ShowModel(WeaponSmallShowRTInfoList);
  RefreshItemState(item);
  if (eng::GameObject* sel = item->SelingGo.Get()) sel->SetActive(WeaponListView->IsSelectedIndex(item->Index));
  // The handlers receive the index when they are called, and both targets check its range again.
  item->OpHandler = [this](int op, int index) { OnItemOp(op, index); };
  item->MainHandler = [this](int index) { SelectIndex(index); };
}

void UIWeaponWnd::SelectIndex(int index) {
  if (index < 0 || index >= static_cast<int>(_cachedEntryList.size())) return;
  if (UIListView* list = WeaponListView.Get()) list->SelectItem(index, false);
  RefreshWeaponDetail(_cachedEntryList[static_cast<size_t>(index)]->Id);
}

// The flag given to SetLook is true only for an unowned weapon that an ad unlocks. An id without a
// config row counts as not unlockable by ad.
void UIWeaponWnd::RefreshItemState(UIWeaponItem* item) const {
  DataMgr* data = DataMgr::Instance();
  const int wId = item->WeaponId;
  const WeaponCfgEntry* row = Row(wId);
  if (data->CheckIsOwnWeapon(wId)) {
    item->SetLook(data->UsingWeaponId() == wId ? UIWeaponItem::Look::Using : UIWeaponItem::Look::Owned, false);
  } else {
    item->SetLook(UIWeaponItem::Look::NotOwned, row && row->UnlockType == WeaponUnlockType::OwnByAd);
  }
}

// Only live items are redrawn; the others get their state in OnItemEnable when they come into use.
void UIWeaponWnd::RefreshAllItems() const {
  if (UIListView* list = WeaponListView.Get())
    for (UIListViewItem* li : list->LiveItems())
      if (auto* item = dynamic_cast<UIWeaponItem*>(li)) RefreshItemState(item);
}

void UIWeaponWnd::RefreshWeaponDetail(int wId) {
  // Stored before anything else, since the button refreshes below read _curWid and not the
  // argument.
  _curWid = wId;
  DataMgr* data = DataMgr::Instance();
  const WeaponCfgEntry* row = Row(wId);
  if (!row) return;
  const bool own = data->CheckIsOwnWeapon(wId);
  UIWeaponItem::ShowWeaponModel(ShowRT.Get(), wId, WeaponBigShowRTInfoList);
  if (eng::Text* t = TitleText.Get()) t->SetText(row->Name);
  if (eng::Text* t = DescText.Get()) t->SetText(row->Desc);
  if (eng::Text* t = _unlockTipsText.Get()) t->SetText(own ? std::string() : TextFormat(C_UnlockTipsFmt, row->UnlockParam));

  const int lv = data->GetWeaponLv(wId);
  const WeaponLvCfgEntry* now = LvRow(wId, lv);
  const WeaponLvCfgEntry* next = LvRow(wId, lv + 1);
  RefreshUpLvBtnState();
  if (now && !UIAttrItemList.empty())
    if (UIWeaponAttrItem* a = UIAttrItemList.front().Get()) a->UpdateUI(AttrType::Atk, *now, next);
  if (eng::Text* t = NowLvTitleText.Get()) t->SetText(TextFormat(C_LvFmt, lv));
  // The price of the next level stands in the current level's row. Without a next row the text is
  // cleared, so the last level shows no price.
  if (eng::Text* t = UpLvCoinCntText.Get())
    t->SetText(next && now ? TextFormat(C_NeedCoinFmt, now->UpNeedCoin) : std::string());

  // Buy and try show here only for an unowned weapon sold for coins. Unlocking by ad goes through
  // the list item instead, see OnItemOp.
  if (own || row->UnlockType != WeaponUnlockType::Buy) {
    SetActive(BuyBtn, false);
    SetActive(TryBtn, false);
    // Called again now that the buy button is hidden. The call above still saw the previous
    // weapon's buttons, and coming from an unowned Buy weapon it would have left level up hidden.
    RefreshUpLvBtnState();
  } else {
    RefreshBuyBtnState();
    if (eng::Text* t = BuyCoinCntText.Get()) t->SetText(TextFormat(C_NeedCoinFmt, row->UnlockParam));
    SetActive(UpLvBtn, false);
    SetActive(BuyBtn, true);
    SetActive(TryBtn, true);
  }
}

void UIWeaponWnd::RefreshUpLvBtnState() {
  DataMgr* data = DataMgr::Instance();
  const int lv = data->GetWeaponLv(_curWid);
  const WeaponLvCfgEntry* now = LvRow(_curWid, lv);
  if (UIButton* b = UpLvBtn.Get()) {
    // Too few coins disable the button but keep it in view. With a price of 300 and 250 coins,
    // level 49 shows it disabled; at level 50 it is hidden and the max sign takes its place.
    b->SetIsLogicEnable(now && data->OwnCoinCnt() >= now->UpNeedCoin && lv < C_MaxLv);
    b->GetGameObject()->SetActive(!IsActive(BuyBtn) && lv != C_MaxLv);
  }
  if (eng::GameObject* g = MaxLvSignGo.Get()) g->SetActive(lv == C_MaxLv);
}

void UIWeaponWnd::RefreshBuyBtnState() {
  const WeaponCfgEntry* row = Row(_curWid);
  if (UIButton* b = BuyBtn.Get()) b->SetIsLogicEnable(row && DataMgr::Instance()->OwnCoinCnt() >= row->UnlockParam);
}

// Checks level and coins itself, whatever state the button is in, and answers each refusal with a
// tip. The top is reached at C_MaxLv or where the table has no next row, whichever comes first.
void UIWeaponWnd::OnUpLv() {
  DataMgr* data = DataMgr::Instance();
  const int wId = _curWid;
  const int lv = data->GetWeaponLv(wId);
  const WeaponLvCfgEntry* now = LvRow(wId, lv);
  if (!now || !LvRow(wId, lv + 1) || lv >= C_MaxLv) {
    UICommon::Instance()->ShowTip(C_MaxLvTip);
    return;
  }
  if (data->OwnCoinCnt() < now->UpNeedCoin) {
    UICommon::Instance()->ShowTip(C_NoCoinTip);
    return;
  }
  {
    // The level and its price are one write: a kill keeps both or neither.
    SaveBatch one;
    data->SetWeaponNewLv(wId, lv + 1);
    // Going from level 3 to 4 costs the UpNeedCoin of row 3; now was read before the level
    // changed, so the price is still the old level's.
    data->ChangeOwnCoin(-now->UpNeedCoin);
  }
  RefreshWeaponDetail(wId);
  PlayUpLvEffect();
}

void UIWeaponWnd::OnBuy() {
  DataMgr* data = DataMgr::Instance();
  const WeaponCfgEntry* row = Row(_curWid);
  // The button is logic-disabled while the coins do not cover the price.
  if (!row || data->CheckIsOwnWeapon(_curWid) || data->OwnCoinCnt() < row->UnlockParam) return;
  const int wId = _curWid;
  {
    // Ownership, the choice and the price share one batch, so a weapon is neither granted unpaid
    // nor paid for without being granted. The block closes before the redraw.
    SaveBatch one;
    data->UnlockWeapon(wId);
    data->SetUsingWeaponId(wId);
    data->ChangeOwnCoin(-row->UnlockParam);
  }
  RefreshWeaponDetail(wId);
  PlayUpLvEffect();
  // Two items change at a purchase: the bought weapon becomes the one in use, and the one used
  // before falls back to owned.
  RefreshAllItems();
  HomeFlowCalls::ShowWeaponOnMaster(wId);
}

void UIWeaponWnd::OnTry(int wId, bool fromItem) {
  AdMgr* ads = AdMgr::Instance();
  // One ad at a time: the flag is shared with the unlock in OnItemOp, so neither can start while
  // the other waits.
  if (!ads || _adPending) return;
  _adPending = true;
  // The callback holds a Ref and tests it, because the window may be destroyed while the ad runs.
  // The weapon id is captured by value, as _curWid can move on meanwhile.
  eng::Ref<UIWeaponWnd> self(this);
  ads->ShowAd(AdType::RewardVideo, "", [self, wId, fromItem](const AdSessionResult& r) {
    UIWeaponWnd* w = self.Get();
    // Cleared before the reward is checked, so an ad closed early does not block the next try.
    if (w) w->_adPending = false;
    if (!r.IsRewardEfftive) return;
    eng::Log::Info(C_TryOkLog);
    PveData::Instance()->CleanCache();
    // Only a trial from the list asks the next show to come back to its weapon; one from the
    // detail button leaves the focus flag alone. Without a window the trial itself still starts.
    if (w && fromItem) {
      w->_shouldFocusSelectWeapon = true;
      w->_curWid = wId;
    }
    HomeFlowCalls::ToPve(wId);
    GASys::Instance()->TryWeapon(wId);
  }, "tag");
}

void UIWeaponWnd::OnItemOp(int op, int index) {
  if (index < 0 || index >= static_cast<int>(_cachedEntryList.size())) return;
  const int wId = _cachedEntryList[static_cast<size_t>(index)]->Id;
  DataMgr* data = DataMgr::Instance();
  switch (op) {
    case UIWeaponItem::C_OpUse:
      // An unowned weapon is never put in use from here, whatever the item offered.
      if (!data->CheckIsOwnWeapon(wId)) return;
      data->SetUsingWeaponId(wId);
      RefreshAllItems();
      SelectIndex(index);
      HomeFlowCalls::ShowWeaponOnMaster(wId);
      break;
    case UIWeaponItem::C_OpUnlock: {
      AdMgr* ads = AdMgr::Instance();
      if (!ads || _adPending) return;
      _adPending = true;
      eng::Ref<UIWeaponWnd> self(this);
      ads->ShowAd(AdType::RewardVideo, "", [self, wId](const AdSessionResult& r) {
        UIWeaponWnd* w = self.Get();
        if (w) w->_adPending = false;
        if (!r.IsRewardEfftive) return;
        eng::Log::Info(C_UnlockOkLog);
        // The unlock is saved even if the window is gone; only the item's redraw needs it. The
        // weapon is not put in use, that takes a separate C_OpUse.
        DataMgr::Instance()->UnlockWeapon(wId);
        if (w)
          if (UIWeaponItem* item = w->ItemOf(wId)) w->RefreshItemState(item);
      }, "tag");
      break;
    }
    case UIWeaponItem::C_OpTry: OnTry(wId, true); break;
    default: break;
  }
}

void UIWeaponWnd::PlayUpLvEffect() {
  EffectService* fx = EffectService::Instance();
  UIRTImage* rt = ShowRT.Get();
  if (!fx || !rt) return;
  eng::GameObject* model = rt->ModelGo();
  // Plays at the shown model, or at the image itself while no model is there.
  eng::Vec3 at = model ? model->GetTransform()->Position() : rt->GetTransform()->Position();
  fx->PlayFX(_upLvEffectPath, at, 2, 1);
}

}  // namespace game
