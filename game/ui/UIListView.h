#pragma once
// A scrolling list or grid of items cloned from one template item. Refills
// reuse item objects from a pool, the selection is tracked, and items hear
// when they scroll into or out of view (so 3D previews render only then).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "game/ui/UIListViewItem.h"
#include "game/ui/UIListViewType.h"

namespace eng {
class RectTransform;
class ScrollRect;
class TypeInfo;
}  // namespace eng

namespace game {

class UIListView : public eng::Component {
 public:
  static constexpr const char* C_SizeCountLog = "List element amount is not equal to the count of elementsSize!!!";

  UIListViewType ViewType = UIListViewType::Vertical;
  bool IsForbidScroll = false;
  int ItemAmount = 0;
  eng::Vec2 ItemSpacing{0, 0};
  float ItemLayoutOffset = 0;
  bool IsAutoCenteredItems = false;
  bool IsAlwaysDispatchSelectedChangeEvent = false;
  eng::Ref<eng::GameObject> ExtraContent;
  bool IsScrollExternal = false;
  bool IsAutoAdjustScrollAreaSize = false;
  eng::Vec2 ScrollRectAreaMaxSize{100, 100};

  std::function<void(UIListViewItem* cur, UIListViewItem* prev)> SelectedChangedHandler;
  std::function<void(UIListViewItem*)> ItemEnableHandler;

  eng::Ref<eng::ScrollRect> ScrollRectCom;
  eng::Vec2 ScrollAreaSize{0};
  eng::Ref<eng::GameObject> ContentGo;
  eng::Ref<eng::RectTransform> ContentRectTransform;
  eng::Vec2 ContentSize{0};
  eng::Vec2 ScrollValue{0};
  eng::Vec2 LastContentPosition{0};

  static void Reflect(eng::TypeInfo& t);
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

  void SetItemAmount(int amount);
  // One size per item; logs and changes nothing when the counts differ.
  void SetItemAmount(int amount, const std::vector<eng::Vec2>& sizes);
  virtual void SelectItem(int index, bool isDispatchSelectedChangeEvent);
  virtual bool IsSelectedIndex(int index) const { return index == _curSelectedItemIndex; }
  UIListViewItem* GetItem(int index) const;
  int GetItemAmount() const { return ItemAmount; }
  int GetSelectedIndex() const { return _curSelectedItemIndex; }
  int GetLastSelectedIndex() const { return _lastSelectedItemIndex; }

  // Visible inside the area at the content's current position.
  bool IsRectVisible(const UIRect& r) const;
  std::vector<UIListViewItem*> LiveItems() const;
  std::vector<UIListViewItem*> PooledItems() const;
  UIListViewItem* TemplateItem() const { return _itemTemplate.Get(); }
  // Runs the per-frame scroll check now (also done every frame).
  void CheckScroll();

 protected:
  virtual void ProcessElements();
  virtual void ResizeContent(eng::Vec2 size, bool reset);

 private:
  void Init();
  void Refill(int amount, std::optional<std::vector<eng::Vec2>> sizes);
  UIRect LayoutItem(int index, eng::Vec2& offset);
  void CreateItem(int index, const UIRect& rect);
  void VisibilityPass();
  bool IsVerticalType() const { return ViewType == UIListViewType::Vertical || ViewType == UIListViewType::VerticalGrid; }

  bool _inited = false;
  int _curSelectedItemIndex = -1;
  int _lastSelectedItemIndex = -1;
  std::vector<eng::Ref<UIListViewItem>> _itemList;
  std::vector<eng::Ref<UIListViewItem>> _usedItemList;
  eng::Ref<UIListViewItem> _itemTemplate;
  eng::Ref<eng::GameObject> _itemTemplateGo;
  std::string _itemName;
  eng::Vec2 _itemDefaultSize{0};
  std::optional<std::vector<eng::Vec2>> _itemSizeList;
};

}  // namespace game
