/*
 * Fills the list with the chapters of the config table and starts a run through HomeFlowCalls.
 * OnShow caches pointers to the table's entries; the list hands over its items through
 * ItemEnableHandler, and an item's Index picks the entry at the same position. OnHide takes this
 * down again.
 */
#include "game/home/UISelPveWnd.h"

#include "engine/core/Reflection.h"
#include "game/config/CfgMgr.h"
#include "game/config/PveCfgCategory.h"
#include "game/home/HomeFlowCalls.h"
#include "game/home/UISelPveItem.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIListView.h"
#include "game/ui/UIService.h"

namespace game {

DB_REGISTER_COMPONENT(UISelPveWnd);

void UISelPveWnd::Reflect(eng::TypeInfo& t) {
  t.Field("CloseBtn", &UISelPveWnd::CloseBtn)
      .Field("PveListView", &UISelPveWnd::PveListView)
      .Field("StartBtn", &UISelPveWnd::StartBtn)
      .Field("_shouldShowCloseBtnWhenOpenWndByTryWeapon", &UISelPveWnd::_shouldShowCloseBtnWhenOpenWndByTryWeapon);
}

void UISelPveWnd::OnShow() {
  UIService* ui = UIService::Instance();
  if (UIButton* b = CloseBtn.Get()) {
    const bool byTrial = ui && ui->LastStateId == C_WeaponTrialStateId;
    b->GetGameObject()->SetActive(_shouldShowCloseBtnWhenOpenWndByTryWeapon || !byTrial);
    Hook(b->OnClickEvent, [] {
      if (UIService* s = UIService::Instance()) s->BackDefault();
    });
  }
  if (UIButton* b = StartBtn.Get()) Hook(b->OnClickEvent, [this] { HomeFlowCalls::DoGoToPve(_curSelingPveId); });
  // The cache holds pointers and not copies, so the table's entries have to stay in place while
  // the window is shown.
  _cachedEntryList.clear();
  if (const auto* table = CfgMgr::Instance()->GetCategory<PveCfgCategory>())
    for (const PveCfgEntry& e : table->GetAll()) _cachedEntryList.push_back(&e);
  // An empty table leaves 0 as the chapter id; the start button reads this field at the click.
  _curSelingPveId = _cachedEntryList.empty() ? 0 : _cachedEntryList.front()->Id;
  if (UIListView* list = PveListView.Get()) {
    // Set before SetItemAmount, so that items enabled by that call already find the handler and
    // get filled.
    list->ItemEnableHandler = [this](UIListViewItem* item) { OnItemEnable(item); };
    list->SetItemAmount(static_cast<int>(_cachedEntryList.size()));
    if (!_cachedEntryList.empty()) list->SelectItem(0, false);
  }
}

void UISelPveWnd::OnHide() {
  if (UIListView* list = PveListView.Get()) {
    // The items go first, while the handler and the cache they rely on are still there.
    list->SetItemAmount(0);
    list->ItemEnableHandler = nullptr;
  }
  _cachedEntryList.clear();
}

void UISelPveWnd::OnItemEnable(UIListViewItem* li) {
  auto* item = dynamic_cast<UISelPveItem*>(li);
  if (!item || item->Index < 0 || item->Index >= static_cast<int>(_cachedEntryList.size())) return;
  const size_t i = static_cast<size_t>(item->Index);
  // The second argument marks the last chapter: with 5 entries it is true for index 4 alone.
  item->SetUp(_cachedEntryList[i], i + 1 == _cachedEntryList.size());
  item->StartHandler = [](int pveId) { HomeFlowCalls::DoGoToPve(pveId); };
}

// Searches by id because ids need not match list positions. Gives null for an unknown id, a
// missing list or an item of another type.
UISelPveItem* UISelPveWnd::ItemOf(int pveId) const {
  UIListView* list = PveListView.Get();
  if (!list) return nullptr;
  for (size_t i = 0; i < _cachedEntryList.size(); ++i)
    if (_cachedEntryList[i]->Id == pveId) return dynamic_cast<UISelPveItem*>(list->GetItem(static_cast<int>(i)));
  return nullptr;
}

}  // namespace game
