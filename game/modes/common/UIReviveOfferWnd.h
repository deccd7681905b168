#pragma once
// What the death windows of both modes share (UI state 2): five seconds,
// counted with a heartbeat each, to watch a rewarded video and get up again.
// A paid video revives; no reward, the cancel button or the end of the
// countdown ends the run. The window decides once per showing; its scene
// says what reviving and ending mean.
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "game/ui/UIWndBase.h"

namespace eng {
class Text;
}  // namespace eng

namespace game {

class FightScene;
class UIButton;

class UIReviveOfferWnd : public UIWndBase {
 public:
  static constexpr const char* C_ReviveLog = "------------------复活------------";
  static constexpr const char* C_HeartSound = "heart";
  static constexpr int C_CountDownFrom = 5;

  eng::Ref<FightScene> Scene;  // handed over by the scene
  eng::Ref<UIButton> ReviveBtn;
  eng::Ref<UIButton> CancelBtn;
  eng::Ref<eng::Text> CountDownText;

  // The shared fields, for the concrete window's Reflect.
  template <class W>
  static void ReflectShared(eng::TypeInfo& t);

  bool IsCountingDown() const { return _countDown.IsRunning(); }

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  // The scene's answers; each runs at most once per showing, and never both.
  void Revive();
  void GameOver();
  eng::Routine CountDown();
  void StopCountDown();
  void OnReviveBtn();
  void OnCancelBtn();
  // Ends the offer with a game over, once.
  void Over();

  eng::RoutineHandle _countDown;
  bool _decided = false;
};

template <class W>
void UIReviveOfferWnd::ReflectShared(eng::TypeInfo& t) {
  t.Field("ReviveBtn", &W::ReviveBtn).Field("CancelBtn", &W::CancelBtn).Field("CountDownText", &W::CountDownText);
}

}  // namespace game
