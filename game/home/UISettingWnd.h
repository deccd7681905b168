#pragma once
// The settings (home UI state 1): music, sound effects and vibration.
// Music comes back at 0.5 and sounds at 1, whatever they were before; the
// vibration switch holds for this launch only.
#include "engine/core/GameObject.h"
#include "game/ui/UIWndBase.h"

namespace eng {
class Toggle;
class TypeInfo;
}  // namespace eng

namespace game {

class UIButton;

class UISettingWnd : public UIWndBase {
 public:
  static constexpr float C_MusicOnVolume = 0.5f;
  static constexpr float C_SFXOnVolume = 1.0f;

  eng::Ref<UIButton> CloseBtn;
  eng::Ref<eng::Toggle> MusicToggle;
  eng::Ref<eng::Toggle> AudioToggle;
  eng::Ref<eng::Toggle> VibrationToggle;
  eng::Ref<UIButton> FollowBtn;  // no action

  static void Reflect(eng::TypeInfo& t);

 protected:
  void OnShow() override;
};

}  // namespace game
