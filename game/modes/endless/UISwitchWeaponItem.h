#pragma once
// One weapon of the weapon switch list: its preview, its name, the in-use
// look (Bg1 and UsingFlag) or the try look (Bg3 and TryBtn).
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/modes/common/WeaponRTInfo.h"
#include "game/ui/UIListViewItem.h"

namespace eng {
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class UIButton;
class UIRTImage;
class WeaponCfgEntry;

class UISwitchWeaponItem : public UIListViewItem {
 public:
  static constexpr const char* C_WeaponModelFmt = "Weapons/";

  eng::Ref<eng::GameObject> Bg1;  // in use
  eng::Ref<eng::GameObject> Bg3;  // on offer
  eng::Ref<eng::GameObject> UsingFlag;
  eng::Ref<UIButton> TryBtn;
  eng::Ref<UIRTImage> IconRT;
  eng::Ref<eng::Text> NameText;
  int WeaponId = 0;
  std::function<void(int weaponId)> TryHandler;

  static void Reflect(eng::TypeInfo& t);
  void Awake() override;
  void OnDestroy() override;

  // The preview from the row and its set-up (none: the image's own).
  void RefreshIcon(const WeaponCfgEntry& row, const WeaponRTInfo* setUp);
  // Everything off, then the in-use or the try look.
  void ResetState(bool inUse);

 private:
  std::vector<eng::Subscription> _subs;
};

}  // namespace game
