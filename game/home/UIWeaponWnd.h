#pragma once
// The home weapon window (home UI state 3): every weapon but the boss's pan
// in a list, the chosen one spinning large with its name, text, level and
// attack now and after the next level; use, level up, buy, unlock by ad and
// try by ad (a trial lends the weapon for the next chapters).
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/modes/common/WeaponRTInfo.h"
#include "game/ui/UIWndBase.h"

namespace eng {
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class UIButton;
class UIListView;
class UIListViewItem;
class UIRTImage;
class UIWeaponAttrItem;
class UIWeaponItem;
class WeaponCfgEntry;

class UIWeaponWnd : public UIWndBase {
 public:
  static constexpr int C_MaxLv = 50;
  static constexpr int C_HiddenWeaponId = 701;
  static constexpr const char* C_UnlockTipsFmt = "打过第<color=yellow>{0}</color>波后自动解锁永久拥有（可试用）";
  static constexpr const char* C_NeedCoinFmt = "需金币{0}";
  static constexpr const char* C_LvFmt = "LV{0}";
  static constexpr const char* C_NoCoinTip = "金币不足!";
  static constexpr const char* C_MaxLvTip = "已满级!";
  static constexpr const char* C_TryOkLog = "------------------试用成功------------";
  static constexpr const char* C_UnlockOkLog = "------------------解锁成功------------";

  eng::Ref<eng::Text> TitleText;
  eng::Ref<eng::Text> DescText;
  eng::Ref<eng::Text> NowLvTitleText;
  eng::Ref<eng::Text> UpLvCoinCntText;
  eng::Ref<eng::Text> BuyCoinCntText;
  eng::Ref<UIButton> CloseBtn;
  eng::Ref<UIButton> UpLvBtn;
  eng::Ref<UIButton> BuyBtn;
  eng::Ref<UIButton> TryBtn;
  eng::Ref<UIListView> WeaponListView;
  eng::Ref<UIRTImage> ShowRT;
  std::vector<WeaponRTInfo> WeaponBigShowRTInfoList;
  std::vector<WeaponRTInfo> WeaponSmallShowRTInfoList;
  eng::Ref<eng::GameObject> MaxLvSignGo;
  std::vector<eng::Ref<UIWeaponAttrItem>> UIAttrItemList;
  eng::Ref<eng::Text> _unlockTipsText;
  eng::Ref<eng::Text> _tempText;
  std::string _upLvEffectPath = "FX_WeaponLevel";

  static void Reflect(eng::TypeInfo& t);

  int CurWid() const { return _curWid; }
  const std::vector<const WeaponCfgEntry*>& CachedEntries() const { return _cachedEntryList; }
  UIWeaponItem* ItemOf(int weaponId) const;
  void RefreshWeaponDetail(int wId);

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  void OnItemEnable(UIListViewItem* item);
  void RefreshItemState(UIWeaponItem* item) const;
  void RefreshAllItems() const;
  void RefreshUpLvBtnState();
  void RefreshBuyBtnState();
  void OnItemOp(int op, int index);
  void OnUpLv();
  void OnBuy();
  void OnTry(int wId, bool fromItem);
  void PlayUpLvEffect();
  void SelectIndex(int index);
  int IndexOf(int wId) const;
  const WeaponCfgEntry* Row(int wId) const;

  std::vector<const WeaponCfgEntry*> _cachedEntryList;
  bool _shouldFocusSelectWeapon = false;
  int _curWid = 0;
  bool _adPending = false;
};

}  // namespace game
