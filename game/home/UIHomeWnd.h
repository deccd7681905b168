#pragma once
// The home window (home UI state 0): play, settings, weapons, the character,
// rescue tasks (with a badge while a reward waits), the name field, the link
// button, and a drag area that turns the home character.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Routine.h"
#include "game/ui/UIWndBase.h"

namespace eng {
class InputField;
class TypeInfo;
}  // namespace eng

namespace game {

class UIButton;
class UIEventListener;

class UIHomeWnd : public UIWndBase {
 public:
  eng::Ref<eng::InputField> NameField;
  eng::Ref<UIButton> SettingBtn;
  eng::Ref<UIButton> PlayBtn;
  eng::Ref<UIButton> SkinBtn;
  eng::Ref<UIButton> WeaponBtn;
  eng::Ref<UIButton> ActorBtn;
  eng::Ref<UIButton> LovemeBtn;
  eng::Ref<UIButton> RescueTaskBtn;
  eng::Ref<UIEventListener> DragListener;
  eng::Ref<eng::GameObject> _RescueTaskCanGetRewardTipsGo;

  static void Reflect(eng::TypeInfo& t);

  // The name field's end of editing: clean, cut, filter, store.
  void OnNameEndEdit(const std::string& v);
  // The home face stands round the character, never over it.
  bool CoversWorld() const override { return false; }

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  void ShowName();
  eng::Routine RefreshRescueTaskCanGetRewardTips();

  eng::Vec2 _lastDragPos{0};
  eng::RoutineHandle _refreshRescueTaskCanGetRewardTipsRoutine;
};

}  // namespace game
