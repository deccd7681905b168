#pragma once
// The rescue task window (home UI state 6): take a task, watch it count down
// on network time, then collect its coins, or twice as many after a paid ad.
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/ui/UIWndBase.h"

namespace eng {
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class UIButton;

class UIRescueTaskWnd : public UIWndBase {
 public:
  static constexpr const char* C_RewardInfo = "恭喜解救成功获得奖励";
  static constexpr const char* C_TaskInfoFmt = "悄悄去{0}解救鸭子\n{1}可挣金币";

  eng::Ref<UIButton> _closeBtn;
  eng::Ref<eng::Text> _infoText;
  eng::Ref<eng::Text> _coinCntText;
  eng::Ref<UIButton> _getTaskBtn;
  eng::Ref<UIButton> _inTaskBtn;
  eng::Ref<eng::Text> _remainTimeText;
  eng::Ref<UIButton> _getRewardBtn;
  eng::Ref<UIButton> _getMultRewardBtn;

  static void Reflect(eng::TypeInfo& t);

  void RefreshUI();

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  void Close();
  void OnGetTask();
  void OnGetReward(int mult);
  void StartRefresh();
  eng::Routine RefreshRemainTime();

  eng::RoutineHandle _refreshRemainTimeRoutine;
  bool _adPending = false;
};

}  // namespace game
