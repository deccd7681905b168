#pragma once
// One weapon in the weapon lists of the home and the chapter weapon windows:
// a background by ownership (using, owned, not owned), a spinning model, and
// the use, unlock and try buttons, which report to OpHandler with their code
// and the item's index. The windows decide which parts show.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/modes/common/WeaponRTInfo.h"
#include "game/ui/UIListViewItem.h"

namespace eng {
class TypeInfo;
}

namespace game {

class UIButton;
class UIRTImage;

class UIWeaponItem : public UIListViewItem {
 public:
  static constexpr int C_OpUse = 1;
  static constexpr int C_OpUnlock = 2;
  static constexpr int C_OpTry = 3;
  static constexpr const char* C_WeaponModelFmt = "Weapons/{0}";

  enum class Look { Using, Owned, NotOwned };

  eng::Ref<eng::GameObject> Bg1;  // using
  eng::Ref<eng::GameObject> Bg2;  // owned
  eng::Ref<eng::GameObject> Bg3;  // not owned
  eng::Ref<eng::GameObject> SelingGo;
  eng::Ref<UIRTImage> IconRT;
  eng::Ref<UIButton> UseBtn;
  eng::Ref<UIButton> UnlockBtn;
  eng::Ref<UIButton> TryBtn;
  eng::Ref<UIButton> MainBtn;
  eng::Ref<eng::GameObject> UsingFlag;
  std::function<void(int op, int index)> OpHandler;
  std::function<void(int index)> MainHandler;
  int WeaponId = 0;

  static void Reflect(eng::TypeInfo& t);
  void Awake() override;

  // Everything off, then the background (and flag or button) of the look;
  // a weapon not owned shows the unlock button when unlockBtn, else try.
  void SetLook(Look look, bool unlockBtn);
  void ShowModel(const std::vector<WeaponRTInfo>& infos);
  // "Weapons/{id}" in rt, placed by its record when there is one, fitted to the picture.
  static void ShowWeaponModel(UIRTImage* rt, int weaponId, const std::vector<WeaponRTInfo>& infos);

  void OnItemSelected() override;
  void OnItemDisSelected() override;

 private:
  void Report(int op) const;
  std::vector<eng::Subscription> _subs;
};

}  // namespace game
