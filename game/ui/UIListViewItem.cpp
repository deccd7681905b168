/*
 * Switches a pooled list item between use and rest, and passes scroll visibility on to the 3D
 * preview beneath it. EnableItem stores the index and rectangle and places the transform before
 * the virtual hook runs; DisableItem ends that use.
 */
#include "game/ui/UIListViewItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIRTImage.h"

namespace game {

DB_REGISTER_COMPONENT(UIListViewItem);

void UIListViewItem::Reflect(eng::TypeInfo& t) { t.Field("DefaultSize", &UIListViewItem::DefaultSize); }

void UIListViewItem::EnableItem(UIListView* list, int index, const std::string& name, const UIRect& rect) {
  CurBelongedListView = list;
  Index = index;
  _rect = rect;
  GetGameObject()->SetName(name);
  GetGameObject()->SetActive(true);
  _itemEnabled = true;
  if (auto* rt = GetComponent<eng::RectTransform>()) {
    rt->SetSizeDelta({static_cast<float>(rect.Width), static_cast<float>(rect.Height)});
    rt->SetAnchoredPosition({static_cast<float>(rect.Left), static_cast<float>(rect.Top)});
  }
  // Comes last, so an override already reads the new Index, Rect() and transform.
  OnItemEnable();
}

void UIListViewItem::DisableItem() {
  GetGameObject()->SetActive(false);
  _itemEnabled = false;
  // Dropped here so that a reused item does not call the handler of its previous use.
  OnAppearHandler = nullptr;
  OnItemDisable();
}

void UIListViewItem::ScrollAppear() {
  if (OnAppearHandler) OnAppearHandler(this);
  if (auto* rt = GetGameObject()->GetComponentInChildren<UIRTImage>(true)) rt->OnAppear();
}

void UIListViewItem::ScrollHide() {
  if (auto* rt = GetGameObject()->GetComponentInChildren<UIRTImage>(true)) rt->OnHide();
}

}  // namespace game
