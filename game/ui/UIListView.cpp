/*
 * Lays out items cloned from a template, sizes the scrolled content to hold them and tells items
 * when they enter or leave the view. Setting an amount starts a refill: live items join the pool,
 * each index gets a rectangle and an item from the pool or a new clone, and leftovers are
 * disabled. Positions are measured from the content's top-left corner with y up, so tops go
 * negative down the list. Each frame, unless scrolling is external, the content's position is
 * compared with the last one, and movement repeats the visibility test.
 */
#include "game/ui/UIListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

DB_REGISTER_COMPONENT(UIListView);

void UIListView::Reflect(eng::TypeInfo& t) {
  // The numbers must match the values of UIListViewType.
  t.Enum("ViewType", &UIListView::ViewType, {{"Vertical", 0}, {"Horizontal", 1}, {"VerticalGrid", 2}, {"HorizontalGrid", 3}})
      .Field("IsForbidScroll", &UIListView::IsForbidScroll)
      .Field("ItemSpacing", &UIListView::ItemSpacing)
      .Field("ItemLayoutOffset", &UIListView::ItemLayoutOffset)
      .Field("IsAutoCenteredItems", &UIListView::IsAutoCenteredItems)
      .Field("IsAlwaysDispatchSelectedChangeEvent", &UIListView::IsAlwaysDispatchSelectedChangeEvent)
      .Field("ExtraContent", &UIListView::ExtraContent)
      .Field("IsScrollExternal", &UIListView::IsScrollExternal)
      .Field("IsAutoAdjustScrollAreaSize", &UIListView::IsAutoAdjustScrollAreaSize)
      .Field("ScrollRectAreaMaxSize", &UIListView::ScrollRectAreaMaxSize);
}

namespace {
// With anchors and pivot in the parent's top-left corner, an anchored position is simply the
// offset from that corner, which the layout and the visibility test count on.
void TopLeft(eng::RectTransform* rt) {
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetPivot({0, 1});
}
}  // namespace

// An entry is null where its Ref no longer resolves, so callers have to check.
std::vector<UIListViewItem*> UIListView::LiveItems() const {
  std::vector<UIListViewItem*> out;
  for (auto& r : _itemList) out.push_back(r.Get());
  return out;
}

std::vector<UIListViewItem*> UIListView::PooledItems() const {
  std::vector<UIListViewItem*> out;
  for (auto& r : _usedItemList) out.push_back(r.Get());
  return out;
}

// Runs once, at the first refill. A later change of ViewType or IsForbidScroll does not reach the
// scroll rect.
void UIListView::Init() {
  _inited = true;
  _curSelectedItemIndex = _lastSelectedItemIndex = -1;
  ScrollRectCom = eng::Ref<eng::ScrollRect>(GetComponent<eng::ScrollRect>());
  if (eng::ScrollRect* sr = ScrollRectCom.Get()) {
    // Starts switched off; CheckScroll turns it on when the content is larger than the area.
    sr->SetEnabled(false);
    if (auto* rt = GetComponent<eng::RectTransform>()) ScrollAreaSize = rt->Rect().Size();
    ContentRectTransform = sr->Content;
    ContentGo = eng::Ref<eng::GameObject>(sr->Content ? sr->Content->GetGameObject() : nullptr);
    bool horizontal = ViewType == UIListViewType::Horizontal || ViewType == UIListViewType::HorizontalGrid;
    sr->Horizontal = horizontal;
    sr->Vertical = !horizontal;
    if (horizontal) sr->VerticalScrollbar.Reset();
    else sr->HorizontalScrollbar.Reset();
    if (IsForbidScroll) sr->Horizontal = sr->Vertical = false;
  }
  _itemList.clear();
  _usedItemList.clear();
  for (UIListViewItem* item : GetGameObject()->GetComponentsInChildren<UIListViewItem>(true)) {
    _itemTemplate = eng::Ref<UIListViewItem>(item);
    break;
  }
  if (UIListViewItem* tpl = _itemTemplate.Get()) {
    if (auto* rt = tpl->GetComponent<eng::RectTransform>()) {
      // The size is read before the anchors change, because a stretched rectangle takes its size
      // from them. With both anchors in one point, the size delta is the size itself.
      tpl->DefaultSize = rt->Rect().Size();
      TopLeft(rt);
      rt->SetSizeDelta(tpl->DefaultSize);
    }
    tpl->GetTransform()->SetLocalRotation(eng::Quat(1, 0, 0, 0));
    tpl->GetTransform()->SetLocalScale(eng::Vec3(1));
    _itemTemplateGo = eng::Ref<eng::GameObject>(tpl->GetGameObject());
    // Read before the suffix is added, so that clones are called name_0, name_1 and so on.
    _itemName = tpl->GetGameObject()->Name();
    _itemDefaultSize = tpl->DefaultSize;
    tpl->GetGameObject()->SetName(_itemName + "_Template");
    tpl->GetGameObject()->SetActive(false);
  }
  if (eng::RectTransform* c = ContentRectTransform.Get()) {
    TopLeft(c);
    c->SetAnchoredPosition({0, 0});
    c->GetTransform()->SetLocalRotation(eng::Quat(1, 0, 0, 0));
    c->GetTransform()->SetLocalScale(eng::Vec3(1));
    LastContentPosition = c->AnchoredPosition();
  }
  if (eng::GameObject* extra = ExtraContent.Get()) {
    // The block rides at the end of the content.
    if (ContentGo) extra->GetTransform()->SetParent(ContentGo->GetTransform(), false);
    if (auto* rt = extra->GetComponent<eng::RectTransform>()) {
      TopLeft(rt);
      rt->SetAnchoredPosition({0, 0});
      rt->SetSizeDelta({_itemDefaultSize.x, rt->SizeDelta().y});
    }
    extra->SetActive(false);
  }
}

void UIListView::SetItemAmount(int amount) { Refill(amount, std::nullopt); }

void UIListView::SetItemAmount(int amount, const std::vector<eng::Vec2>& sizes) {
  if (static_cast<int>(sizes.size()) != amount) {
    eng::Log::Error(C_SizeCountLog);
    return;
  }
  Refill(amount, sizes);
}

// Old items enter the pool without being disabled, so a reused one goes straight to its new index.
// From 5 items to 3, the first three in the pool are taken and the other two disabled below. The
// selected index is kept.
void UIListView::Refill(int amount, std::optional<std::vector<eng::Vec2>> sizes) {
  if (!_inited) Init();
  for (auto& it : _itemList) _usedItemList.push_back(it);
  _itemList.clear();
  ItemAmount = std::max(0, amount);
  _itemSizeList = std::move(sizes);
  ProcessElements();
  for (auto& r : _usedItemList)
    if (UIListViewItem* it = r.Get(); it && it->IsItemEnabled()) it->DisableItem();
  VisibilityPass();
}

// Returns the rectangle at offset and moves offset on to the next place. A size of its own counts
// only along the scroll axis of a plain list; grids use the template's size. Sizes are cut to
// whole units. With 50 high items and a spacing of 10 in a vertical list, item 1 has Top -60 and
// Bottom -110, and the content is 110 high.
UIRect UIListView::LayoutItem(int index, eng::Vec2& offset) {
  eng::Vec2 own = _itemDefaultSize;
  if (_itemSizeList && index < static_cast<int>(_itemSizeList->size())) own = (*_itemSizeList)[index];
  float w = ViewType == UIListViewType::Horizontal ? own.x : _itemDefaultSize.x;
  float h = ViewType == UIListViewType::Vertical ? own.y : _itemDefaultSize.y;
  int wi = static_cast<int>(w), hi = static_cast<int>(h);
  UIRect r;
  r.Left = static_cast<int>(offset.x);
  r.Top = static_cast<int>(offset.y);
  r.Width = wi;
  r.Height = hi;
  r.Right = r.Left + wi;
  r.Bottom = r.Top - hi;
  r.Center = {static_cast<float>(r.Left) + static_cast<float>(wi) / 2.f, static_cast<float>(r.Top) - static_cast<float>(hi) / 2.f};
  ContentSize.x = std::max(ContentSize.x, static_cast<float>(r.Right));
  ContentSize.y = std::max(ContentSize.y, static_cast<float>(-r.Bottom));
  float fw = static_cast<float>(wi), fh = static_cast<float>(hi);
  switch (ViewType) {
    case UIListViewType::Vertical:
      offset.y -= ItemSpacing.y + fh;
      break;
    case UIListViewType::Horizontal:
      offset.x += ItemSpacing.x + fw;
      break;
    case UIListViewType::VerticalGrid:
      offset.x += ItemSpacing.x + fw;
      // The offset already points at the next cell, which wraps if its right edge would pass the
      // area. With an area of 320, cells of 100 and a spacing of 10, the cell at 220 ends at 320
      // and fits; the one at 330 starts a new row.
      if (offset.x + fw > ScrollAreaSize.x) {
        offset.x = 0;
        offset.y -= ItemSpacing.y + fh;
      }
      break;
    case UIListViewType::HorizontalGrid:
      offset.y -= ItemSpacing.y + fh;
      // The same test downwards: offset.y is negative, so this sum is the depth of the next cell's
      // bottom edge.
      if (fh - offset.y > ScrollAreaSize.y) {
        offset.y = 0;
        offset.x += ItemSpacing.x + fw;
      }
      break;
  }
  return r;
}

void UIListView::ProcessElements() {
  ContentSize = eng::Vec2(0);
  eng::Vec2 offset(0);
  // As y points up, a negative layout offset moves a vertical list down.
  if (IsVerticalType()) offset.y = ItemLayoutOffset;
  else offset.x = ItemLayoutOffset;
  for (int i = 0; i < ItemAmount; ++i) {
    UIRect r = LayoutItem(i, offset);
    CreateItem(i, r);
  }
  if (eng::GameObject* extra = ExtraContent.Get()) {
    if (ItemAmount == 0) {
      extra->SetActive(false);
    } else {
      auto* rt = extra->GetComponent<eng::RectTransform>();
      // The offset is now where one more item would go. After two 50 high items in a vertical list
      // with a spacing of 10, that is -120, and a 30 high block brings the content from 110 to
      // 150.
      if (rt) rt->SetAnchoredPosition({std::trunc(offset.x), std::trunc(offset.y)});
      extra->SetActive(true);
      eng::Vec2 size = rt ? rt->Rect().Size() : eng::Vec2(0);
      if (IsVerticalType()) ContentSize.y += size.y + ItemSpacing.y;
      else ContentSize.x += size.x + ItemSpacing.x;
    }
  }
  ResizeContent(ContentSize, false);
}

void UIListView::CreateItem(int index, const UIRect& rect) {
  UIListViewItem* item = nullptr;
  // Skips pool entries whose object is gone.
  while (!item && !_usedItemList.empty()) {
    item = _usedItemList.front().Get();
    _usedItemList.erase(_usedItemList.begin());
  }
  if (!item) {
    eng::GameObject* tpl = _itemTemplateGo.Get();
    if (!tpl || !ContentGo) return;
    eng::GameObject* go = eng::World::Instantiate(tpl, ContentGo->GetTransform());
    go->GetTransform()->SetLocalScale(eng::Vec3(1));
    item = go->GetComponent<UIListViewItem>();
    if (!item) return;
  }
  item->EnableItem(this, index, _itemName + "_" + std::to_string(index), rect);
  // Listed before the handler runs, so the handler can already find the item with GetItem.
  _itemList.emplace_back(item);
  if (ItemEnableHandler) ItemEnableHandler(item);
}

void UIListView::ResizeContent(eng::Vec2 size, bool reset) {
  eng::RectTransform* c = ContentRectTransform.Get();
  float ox = 0, oy = 0;
  eng::Vec2 s = size;
  if (IsAutoAdjustScrollAreaSize) {
    // Content of 300 by 80 with a maximum of 100 by 100 gives an area of 100 by 80.
    eng::Vec2 area = glm::min(s, ScrollRectAreaMaxSize);
    eng::Vec2 change = area - ScrollAreaSize;
    auto* own = GetComponent<eng::RectTransform>();
    if (glm::dot(change, change) >= 1e-10f && own) {
      // Only a list whose anchors meet in a point is resized; a stretched one keeps its area.
      eng::Vec2 d = own->AnchorMax() - own->AnchorMin();
      if (glm::dot(d, d) < 1e-10f) {
        own->SetSizeDelta(own->SizeDelta() + change);
        ScrollAreaSize = area;
      }
    }
  } else if (IsAutoCenteredItems) {
    // A single short row is widened to the columns that would fit, so its items stand where those
    // of a full row would. With no spacing, an area of 350 and cells of 100, one item counts as
    // 300 wide and ox is 25.
    if (ViewType == UIListViewType::VerticalGrid && s.x < ScrollAreaSize.x) {
      while (s.x + _itemDefaultSize.x + ItemSpacing.x <= ScrollAreaSize.x) s.x += _itemDefaultSize.x + ItemSpacing.x;
      ox = (ScrollAreaSize.x - (s.x - ItemSpacing.x)) / 2;
    } else if (ViewType == UIListViewType::Horizontal && s.x < ScrollAreaSize.x) {
      ox = (ScrollAreaSize.x - (s.x - ItemSpacing.x)) / 2;
    } else if (ViewType == UIListViewType::Vertical && s.y < ScrollAreaSize.y) {
      oy = (s.y - ItemSpacing.y - ScrollAreaSize.y) / 2;
    }
  }
  // The content is at least as large as the area.
  s = glm::max(s, ScrollAreaSize);
  if (!c) return;
  c->SetSizeDelta(s);
  // A refill passes false and so keeps the scroll position.
  if (reset) c->SetAnchoredPosition({0, 0});
  if (IsAutoCenteredItems) {
    eng::Vec2 p = c->AnchoredPosition();
    // Zero means no centring on this axis, so the scrolled position stays.
    if (ox != 0) p.x = ox;
    if (oy != 0) p.y = oy;
    c->SetAnchoredPosition(p);
  }
}

// Moves the rectangle by the content's position and tests it against an area reaching from 0 to
// the width and from 0 down to minus the height. Touching an edge counts as visible: in a 300 high
// area a top at -300 passes, one at -310 does not.
bool UIListView::IsRectVisible(const UIRect& r) const {
  eng::Vec2 p = ContentRectTransform ? ContentRectTransform->AnchoredPosition() : eng::Vec2(0);
  const eng::Vec2& a = ScrollAreaSize;
  if (p.x + static_cast<float>(r.Left + r.Width) < 0) return false;
  if (p.x + static_cast<float>(r.Left) > a.x) return false;
  if (p.y + static_cast<float>(r.Top - r.Height) > 0) return false;
  if (p.y + static_cast<float>(r.Top) < -a.y) return false;
  return true;
}

void UIListView::VisibilityPass() {
  // Works on a copy, so a refill started from an item's callback cannot upset the loop.
  auto items = _itemList;
  for (auto& r : items)
    if (UIListViewItem* it = r.Get()) {
      if (IsRectVisible(it->Rect())) it->ScrollAppear();
      else it->ScrollHide();
    }
}

void UIListView::OnEnable() { VisibilityPass(); }

void UIListView::OnDisable() {
  auto items = _itemList;
  for (auto& r : items)
    if (UIListViewItem* it = r.Get()) it->ScrollHide();
}

void UIListView::OnDestroy() {
  eng::Tweens::KillTarget(this);
  _itemList.clear();
  _usedItemList.clear();
}

void UIListView::LateUpdate() {
  // With external scrolling, the code that moves the content has to call CheckScroll itself.
  if (!ScrollRectCom || IsScrollExternal) return;
  CheckScroll();
}

void UIListView::CheckScroll() {
  eng::ScrollRect* sr = ScrollRectCom.Get();
  eng::RectTransform* c = ContentRectTransform.Get();
  if (!sr || !c) return;
  eng::Vec2 csize = c->Rect().Size();
  eng::Vec2 pos = c->AnchoredPosition();
  bool need = csize.x > ScrollAreaSize.x || csize.y > ScrollAreaSize.y;
  bool atRest = std::fabs(pos.x) <= 0.001f && std::fabs(pos.y) <= 0.001f;
  // Content that fits but is still away from the origin leaves the state alone, so scrolling is
  // switched off only at rest.
  if (need || atRest) {
    if (sr->Enabled() != need) sr->SetEnabled(need);
  }
  eng::Vec2 d = pos - LastContentPosition;
  if (glm::dot(d, d) >= 1e-10f) {
    eng::Vec2 v(0);
    // The share of the way scrolled: content of 800 in an area of 300 at position 250 gives 0.5.
    // Horizontal content moves towards negative x, so its value falls from 0 to -1.
    if (IsVerticalType()) {
      float range = csize.y - ScrollAreaSize.y;
      v.y = range == 0 ? 0 : pos.y / range;
    } else {
      float range = csize.x - ScrollAreaSize.x;
      v.x = range == 0 ? 0 : pos.x / range;
    }
    ScrollValue = v;
    VisibilityPass();
  }
  LastContentPosition = pos;
}

UIListViewItem* UIListView::GetItem(int index) const {
  // The list can be shorter than ItemAmount when a clone could not be made.
  if (index < 0 || index >= ItemAmount || index >= static_cast<int>(_itemList.size())) return nullptr;
  return _itemList[index].Get();
}

// The indices change before any callback, so items asking IsSelectedIndex get the new answer. An
// index without an item, such as -1, clears the selection, and the handler then receives null.
void UIListView::SelectItem(int index, bool dispatch) {
  int prev = _curSelectedItemIndex;
  _curSelectedItemIndex = index;
  _lastSelectedItemIndex = prev;
  bool report = false;
  if (index != prev) {
    if (UIListViewItem* p = GetItem(prev)) p->OnItemDisSelected();
    if (UIListViewItem* n = GetItem(index)) n->OnItemSelected();
    report = dispatch;
  } else {
    // Selecting the same index again ignores dispatch and does not call the items.
    report = IsAlwaysDispatchSelectedChangeEvent;
  }
  // The current index is read again because a callback above may have selected something else.
  if (report && SelectedChangedHandler) SelectedChangedHandler(GetItem(_curSelectedItemIndex), GetItem(prev));
}

}  // namespace game
