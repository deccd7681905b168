#pragma once
// The death window (UI state 2): five seconds to watch a rewarded video and
// get up again. A paid video revives; no reward, cancel or the end of the
// countdown ends the run. The window decides once per showing.
#include "engine/core/Routine.h"
#include "game/ui/UIWndBase.h"

namespace eng {
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class UIButton;

class UIDeadWnd : public UIWndBase {
 public:
  static constexpr const char* C_ReviveLog = "------------------复活------------";
  static constexpr const char* C_HeartSound = "heart";
  static constexpr int C_CountDownFrom = 5;

  eng::Ref<UIButton> ReviveBtn;
  eng::Ref<UIButton> CancelBtn;
  eng::Ref<eng::Text> CountDownText;

  static void Reflect(eng::TypeInfo& t);
  bool IsCountingDown() const { return _countDown.IsRunning(); }

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  eng::Routine CountDown();
  void StopCountDown();
  void OnReviveBtn();
  void Over();

  eng::RoutineHandle _countDown;
  bool _decided = false;
};

}  // namespace game
