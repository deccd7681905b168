#pragma once
// The player's death, staged: the eyes close, the player is caught, and a
// waiting pose stays under the revive offer; then either the revival (the
// fight resumes) or the final death (the result window). Every step waits in
// real time, so the stage plays on while the game is paused. While a step
// plays, the whole window service is switched off: nothing can be pressed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/modes/chapter/PveStageSound.h"

namespace eng {
class TypeInfo;
}

namespace game {

class PveScene;
class UIService;

class PveDieStageCtr : public eng::Component {
 public:
  static constexpr int C_StateHud = 0;
  static constexpr int C_StateOver = 1;
  static constexpr int C_StateDead = 2;
  static constexpr const char* C_FailSound = "Lv_Fail";

  eng::Ref<eng::GameObject> _closeEyesGo;
  float _closeEyesDuration = 1;
  std::vector<PveStageSound> _closeEyesSounds;
  eng::Ref<eng::GameObject> _openEyesGo;  // may be empty
  eng::Ref<eng::GameObject> _animGoGetCaught;
  float _getCaughtDuration = 1;
  std::vector<PveStageSound> _getCaughtSounds;
  eng::Ref<eng::GameObject> _animGoWaitForDie;
  eng::Ref<eng::GameObject> _animGoRelive;
  float _reliveDuration = 0.01f;
  eng::Ref<eng::GameObject> _animGoDie;
  float _dieDuration = 1;
  std::vector<PveStageSound> _dieSounds;

  static void Reflect(eng::TypeInfo& t);
  // Finds the chapter scene on its first frame and follows it.
  void Start() override;
  void OnDestroy() override;

  // Follows the scene controller's three notifications and hides the stage.
  void Init(eng::Event<>& playerDie, eng::Event<>& playerRelive, eng::Event<>& gameOver, UIService* uiService);
  void Destroy();

  void OnPlayerDie();
  void OnPlayerRelive();
  void OnGameOver();

 private:
  eng::Ref<PveScene> _scene;  // told when the revival has played
  static void Show(const eng::Ref<eng::GameObject>& go, bool active);
  void SetUIServiceActive(bool active);
  // Runs step after delaySec of real time, unless the stage is gone by then.
  void After(float delaySec, void (PveDieStageCtr::*step)());
  void CaughtStep();
  void WaitStep();
  void ReliveDoneStep();
  void DieDoneStep();

  eng::Ref<UIService> _uiService;
  eng::Subscription _dieSub;
  eng::Subscription _reliveSub;
  eng::Subscription _overSub;
};

}  // namespace game
