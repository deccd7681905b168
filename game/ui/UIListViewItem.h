#pragma once
// One item of a list view, cloned from the list's template item. Game items
// derive from it and fill themselves in OnItemEnable.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace eng {
class TypeInfo;
}

namespace game {

class UIListView;

// Placement in the content: origin at its top-left corner, y up.
struct UIRect {
  int Width = 0, Height = 0, Top = 0, Bottom = 0, Left = 0, Right = 0;
  eng::Vec2 Center{0};
};

class UIListViewItem : public eng::Component {
 public:
  eng::Vec2 DefaultSize{0};
  int Index = -1;
  UIListView* CurBelongedListView = nullptr;
  std::function<void(UIListViewItem*)> OnAppearHandler;

  static void Reflect(eng::TypeInfo& t);

  const UIRect& Rect() const { return _rect; }
  bool IsItemEnabled() const { return _itemEnabled; }

  virtual void OnItemEnable() {}
  virtual void OnItemDisable() {}
  virtual void OnItemSelected() {}
  virtual void OnItemDisSelected() {}
  virtual void OnItemDestroy() {}

  // Called by the list.
  void EnableItem(UIListView* list, int index, const std::string& name, const UIRect& rect);
  void DisableItem();
  void ScrollAppear();
  void ScrollHide();
  void OnDestroy() override { OnItemDestroy(); }

 private:
  UIRect _rect;
  bool _itemEnabled = false;
};

}  // namespace game
