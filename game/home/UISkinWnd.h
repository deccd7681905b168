#pragma once
// The outfit window (home UI state 8, from the home window's skin button):
// one row per SkinCfg row in table order, the worn outfit marked, the
// locked ones with the character level that brings them. Rows are copies
// of a hidden template stacked down from it, rebuilt each time it shows
// (the level may have changed); its close button goes back.
#include <vector>

#include "game/home/UIBackWnd.h"

namespace eng {
class TypeInfo;
}

namespace game {

class UISkinItem;

class UISkinWnd : public UIBackWnd {
 public:
  static constexpr float C_RowGap = 24;

  eng::Ref<UISkinItem> _itemTemplate;

  static void Reflect(eng::TypeInfo& t);
  // The rows on show, in table order.
  std::vector<UISkinItem*> Items() const;

 protected:
  void OnShow() override;

 private:
  void Refresh();
  std::vector<eng::Ref<UISkinItem>> _items;
};

}  // namespace game
