#pragma once
// Every button of the game: squeezes along a shared press curve while held,
// plays a shared sound, and clicks only for a tap that did not travel (less
// than sqrt(1200) screen pixels between down and up). A logically disabled
// button stays visible, shows its disabled decoration and, by default,
// ignores the pointer.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/KeyCurve.h"

namespace eng {
class TypeInfo;
}

namespace game {

class UICurveCfg;
class UIAudioCfg;

class UIButton : public eng::Component,
                 public eng::IPointerDownHandler,
                 public eng::IPointerUpHandler,
                 public eng::IPointerClickHandler,
                 public eng::IPointerEnterHandler,
                 public eng::IPointerExitHandler {
 public:
  enum class State { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };
  enum class TriggerType { None = 0, PressDown = 1, PressUp = 2, Click = 3 };
  enum class BehaviorType { None = 0, Preset = 1, Custom = 2 };
  enum class PlayType { Stop = 0, Positive = 1, Half = 2, Negative = 3 };

  static constexpr const char* C_CfgName = "Fixed/UIButtonCfg";
  static constexpr float C_ClickSqrDistance = 1200;

  static inline eng::Ref<UICurveCfg> S_CurveCfg;
  static inline eng::Ref<UIAudioCfg> S_AudioCfg;
  // How buttons play sounds; the audio service sets it when it is created.
  static inline std::function<void(const std::string&)> PlayAudioHandler;

  BehaviorType PressCurveType = BehaviorType::Preset;
  std::string PressPresetName = "Normal";
  eng::KeyCurve PressCurve;
  TriggerType AudioTrigger = TriggerType::Click;
  BehaviorType AudioType = BehaviorType::Preset;
  std::string AudioPresetName = "Click";
  std::string CustomAudioName;
  eng::Event<> OnClickEvent;
  bool IsDirectMode = false;
  bool IsSyncLogicEnableClick = true;
  eng::Ref<eng::GameObject> LogicEnableShowGo;
  eng::Ref<eng::GameObject> LogicDisableShowGo;
  bool IgnoreTimeScaleTween = false;

  static void Reflect(eng::TypeInfo& t);
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  bool IsLogicEnable() const { return _isLogicEnable; }
  void SetIsLogicEnable(bool enable);
  State GetState() const { return mState; }
  void SetState(State s, bool instant);
  void SetStateAnimated(State s) {
    if (s != mState) SetState(s, false);
  }
  void ExtSetActive(bool active);

  // The curve in use (absent: no squeeze) and the press phase, for tests and tools.
  const eng::KeyCurve* ActivePressCurve() const;
  PlayType PressPlayType() const { return _pressPlayType; }
  float PressPlayTime() const { return _pressPlayTime; }

  void OnPointerDown(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
  void OnPointerClick(eng::PointerEventData& e) override;
  void OnPointerEnter(eng::PointerEventData& e) override;
  void OnPointerExit(eng::PointerEventData& e) override;

  // Finds or makes the shared configuration object.
  static void FindCfg();

 private:
  bool IgnoresPointer(bool alsoWhenInactive) const;
  void PressStep(bool pressed);
  void PlayTriggerAudio(TriggerType trigger);
  void UpdatePressScale(bool instant);
  float FindTime(const eng::KeyCurve& c, float start, float end, float value) const;
  void Click();

  eng::Vec2 _downPosition{0};
  eng::Transform* _cacheTf = nullptr;
  std::string _cacheGoName;
  eng::Vec3 _originalScale{1};
  PlayType _pressPlayType = PlayType::Stop;
  float _pressPlayTime = 0;
  bool mInitDone = false;
  State mState = State::Normal;
  bool _isLogicEnable = true;
};

}  // namespace game
