#pragma once
// The chapter select (home UI state 5): every chapter in table order with
// its lock and progress; an open chapter starts from its item, the start
// button starts the first one. Opened by a weapon trial, it hides its close
// button unless the layout asks for it.
#include <vector>

#include "engine/core/GameObject.h"
#include "game/ui/UIWndBase.h"

namespace eng {
class TypeInfo;
}

namespace game {

class PveCfgEntry;
class UIButton;
class UIListView;
class UIListViewItem;
class UISelPveItem;

class UISelPveWnd : public UIWndBase {
 public:
  static constexpr int C_WeaponTrialStateId = 3;

  eng::Ref<UIButton> CloseBtn;
  eng::Ref<UIListView> PveListView;
  eng::Ref<UIButton> StartBtn;
  bool _shouldShowCloseBtnWhenOpenWndByTryWeapon = false;

  static void Reflect(eng::TypeInfo& t);

  UISelPveItem* ItemOf(int pveId) const;
  int CurSelingPveId() const { return _curSelingPveId; }

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  void OnItemEnable(UIListViewItem* item);

  std::vector<const PveCfgEntry*> _cachedEntryList;
  int _curSelingPveId = 0;
};

}  // namespace game
