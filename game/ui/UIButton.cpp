/*
 * Drives a button's press animation, sounds and clicks from pointer events. The handlers change
 * the state, SetState lets UpdatePressScale choose the animation phase, and Update moves the scale
 * along the curve. The first half of the curve is the squeeze and the second half the release,
 * with the middle held while pressed. Curve and sound presets come from one configuration object
 * shared by all buttons, which Awake looks up.
 */
#include "game/ui/UIButton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/UIAudioCfg.h"
#include "game/ui/UICurveCfg.h"

namespace game {

DB_REGISTER_COMPONENT(UIButton);

void UIButton::Reflect(eng::TypeInfo& t) {
  // These numbers must match the values of BehaviorType.
  std::vector<std::pair<std::string, int>> behavior{{"None", 0}, {"Preset", 1}, {"Custom", 2}};
  t.Enum("PressCurveType", &UIButton::PressCurveType, behavior)
      .Field("PressPresetName", &UIButton::PressPresetName)
      .Field("PressCurve", &UIButton::PressCurve)
      .Enum("AudioTrigger", &UIButton::AudioTrigger, {{"None", 0}, {"PressDown", 1}, {"PressUp", 2}, {"Click", 3}})
      .Enum("AudioType", &UIButton::AudioType, behavior)
      .Field("AudioPresetName", &UIButton::AudioPresetName)
      .Field("CustomAudioName", &UIButton::CustomAudioName)
      .Field("IsDirectMode", &UIButton::IsDirectMode)
      .Field("IsSyncLogicEnableClick", &UIButton::IsSyncLogicEnableClick)
      .Field("LogicEnableShowGo", &UIButton::LogicEnableShowGo)
      .Field("LogicDisableShowGo", &UIButton::LogicDisableShowGo)
      .Field("IgnoreTimeScaleTween", &UIButton::IgnoreTimeScaleTween);
}

// Does nothing once both shared references are set. If the object can be neither found nor loaded,
// they stay as they were and the next button's Awake tries again.
void UIButton::FindCfg() {
  if (S_CurveCfg && S_AudioCfg) return;
  eng::GameObject* cfg = nullptr;
  // The name holds a slash, so it is looked up among the roots by name, not as a path.
  for (eng::GameObject* go : eng::World::RootObjects())
    if (go->Name() == C_CfgName && !go->IsPendingDestroy()) {
      cfg = go;
      break;
    }
  if (!cfg) {
    cfg = eng::Resources::Instantiate(C_CfgName);
    if (!cfg) return;
    eng::World::DontDestroyOnLoad(cfg);
    // Gives the new object the name the root search looks for, so a later call finds it instead of
    // making another.
    cfg->SetName(C_CfgName);
  }
  S_CurveCfg = eng::Ref<UICurveCfg>(cfg->GetComponent<UICurveCfg>());
  S_AudioCfg = eng::Ref<UIAudioCfg>(cfg->GetComponent<UIAudioCfg>());
}

void UIButton::Awake() {
  FindCfg();
  _cacheTf = GetTransform();
  // Every squeeze multiplies this scale and every release returns to it, so a scale set from
  // outside after Awake is overwritten by the next press.
  _originalScale = _cacheTf->LocalScale();
  _cacheGoName = GetGameObject()->Name();
}

// Resets at once, so a button switched off in mid-squeeze comes back at full size.
void UIButton::OnEnable() { SetState(State::Normal, true); }

void UIButton::SetIsLogicEnable(bool enable) {
  _isLogicEnable = enable;
  if (LogicEnableShowGo) LogicEnableShowGo->SetActive(enable);
  if (LogicDisableShowGo) LogicDisableShowGo->SetActive(!enable);
}

void UIButton::ExtSetActive(bool active) { GetGameObject()->SetActive(active); }

// Down, enter and exit pass true and are also ignored on an inactive button; up and click pass
// false.
bool UIButton::IgnoresPointer(bool alsoWhenInactive) const {
  if (!_isLogicEnable && IsSyncLogicEnableClick) return true;
  return alsoWhenInactive && !IsActiveAndEnabled();
}

const eng::KeyCurve* UIButton::ActivePressCurve() const {
  const eng::KeyCurve* c = nullptr;
  if (PressCurveType == BehaviorType::Custom) c = &PressCurve;
  else if (PressCurveType == BehaviorType::Preset && S_CurveCfg) c = S_CurveCfg->GetCurve(PressPresetName);
  // Two keys or fewer: no squeeze at all.
  return (c && c->Length() > 2) ? c : nullptr;
}

// The name stays empty for type None or when no preset configuration exists, and then nothing is
// played.
void UIButton::PlayTriggerAudio(TriggerType trigger) {
  if (trigger != AudioTrigger) return;
  std::string name;
  if (AudioType == BehaviorType::Custom) name = CustomAudioName;
  else if (AudioType == BehaviorType::Preset && S_AudioCfg) S_AudioCfg->GetAudio(AudioPresetName, name);
  if (!name.empty() && PlayAudioHandler) PlayAudioHandler(name);
}

void UIButton::Click() {
  PlayTriggerAudio(TriggerType::Click);
  OnClickEvent.Invoke();
}

void UIButton::OnPointerDown(eng::PointerEventData& e) {
  if (IgnoresPointer(true)) return;
  _downPosition = e.Position;
  // Selecting the button here is what makes PressStep settle on Hover rather than Normal at
  // release.
  eng::EventSystem::SetSelectedGameObject(GetGameObject());
  PressStep(true);
}

void UIButton::OnPointerUp(eng::PointerEventData& e) {
  // The release step runs even when logically disabled, so a button disabled
  // while held springs back; only the click is withheld.
  PressStep(false);
  if (IgnoresPointer(false) || IsDirectMode) return;
  eng::Vec2 d = e.Position - _downPosition;
  // Compares squared lengths: a move of 20 by 20 pixels gives 800 and clicks, 30 by 20 gives 1300
  // and does not.
  if (glm::dot(d, d) < C_ClickSqrDistance) Click();
}

void UIButton::OnPointerClick(eng::PointerEventData&) {
  if (IgnoresPointer(false) || !IsDirectMode) return;
  Click();
}

void UIButton::OnPointerEnter(eng::PointerEventData&) {
  if (IgnoresPointer(true)) return;
  SetStateAnimated(State::Hover);
}

void UIButton::OnPointerExit(eng::PointerEventData&) {
  if (IgnoresPointer(true)) return;
  // Leaving while held ends Pressed, so the button grows back before the finger lifts.
  SetStateAnimated(State::Normal);
}

void UIButton::PressStep(bool pressed) {
  State s = pressed ? State::Pressed
                    : (eng::EventSystem::CurrentSelectedGameObject() == GetGameObject() ? State::Hover : State::Normal);
  if (s != mState) SetState(s, false);
  // Played even when the state did not change, for instance on a release after the pointer had
  // already left.
  PlayTriggerAudio(pressed ? TriggerType::PressDown : TriggerType::PressUp);
}

void UIButton::SetState(State s, bool instant) {
  mInitDone = true;
  mState = s;
  UpdatePressScale(instant);
}

// Steps from s towards e by 0.02 and returns the first sample that reaches or passes v, from
// whichever side the curve starts, or -1 if none does. On a line falling from 1 at 0 to 0.9 at
// 0.1, looking for 0.95 gives 0.06.
float UIButton::FindTime(const eng::KeyCurve& c, float s, float e, float v) const {
  float a = c.Evaluate(s);
  for (float t = s; t < e; t += 0.02f) {
    float tc = std::clamp(t, 0.f, e);
    float cv = c.Evaluate(tc);
    if (a > v ? cv <= v : cv >= v) return tc;
  }
  return -1;
}

void UIButton::UpdatePressScale(bool instant) {
  if (!_cacheTf) return;
  const eng::KeyCurve* c = ActivePressCurve();
  bool pressed = mState == State::Pressed;
  if (!c) {
    _cacheTf->SetLocalScale(_originalScale);
    _pressPlayType = PlayType::Stop;
    _pressPlayTime = 0;
    return;
  }
  float T = c->LastTime(), half = T * 0.5f;
  if (instant) {
    if (pressed) {
      if (_pressPlayType == PlayType::Half) return;
      _cacheTf->SetLocalScale(_originalScale * c->Evaluate(half));
      _pressPlayType = PlayType::Half;
      _pressPlayTime = half;
    } else {
      _cacheTf->SetLocalScale(_originalScale);
      _pressPlayType = PlayType::Stop;
      _pressPlayTime = 0;
    }
    return;
  }
  // The curve value at the current time, taken before the phase changes, so that a reversal can
  // carry on from the same size.
  float cur = c->Evaluate(_pressPlayTime);
  switch (_pressPlayType) {
    case PlayType::Stop:
      if (pressed) _pressPlayType = PlayType::Positive, _pressPlayTime = 0;
      break;
    case PlayType::Positive:
      if (!pressed) {
        // Grow back from the point of the release half that matches the squeeze so far.
        float t = FindTime(*c, half, T, cur);
        _pressPlayType = PlayType::Negative;
        // Without a match the release starts from its beginning, the fully squeezed point.
        _pressPlayTime = t < 0 ? half : t;
      }
      break;
    case PlayType::Half:
      if (!pressed) _pressPlayType = PlayType::Negative, _pressPlayTime = half;
      break;
    case PlayType::Negative:
      if (pressed) {
        // Pressed again while growing back: finds the same size in the squeeze half, or starts at
        // 0 if there is none.
        float t = FindTime(*c, 0, half, cur);
        _pressPlayType = PlayType::Positive;
        _pressPlayTime = t < 0 ? 0 : t;
      }
      break;
  }
}

void UIButton::Update() {
  if (_pressPlayType != PlayType::Positive && _pressPlayType != PlayType::Negative) return;
  const eng::KeyCurve* c = ActivePressCurve();
  if (!c || !_cacheTf) return;
  float T = c->LastTime(), half = T * 0.5f;
  // Unscaled time lets the squeeze run while the game's time scale is 0.
  _pressPlayTime += IgnoreTimeScaleTween ? eng::Time::UnscaledDeltaTime() : eng::Time::DeltaTime();
  if (_pressPlayType == PlayType::Positive) {
    // With a curve of 0.2 seconds, 0.09 plus a frame of 0.016 is cut to 0.1, the middle, where the
    // phase becomes Half and waits for the release.
    _pressPlayTime = std::clamp(_pressPlayTime, 0.f, half);
    _cacheTf->SetLocalScale(_originalScale * c->Evaluate(_pressPlayTime));
    if (std::fabs(_pressPlayTime - half) < 1e-5f) _pressPlayType = PlayType::Half;
  } else {
    _pressPlayTime = std::clamp(_pressPlayTime, half, T);
    if (std::fabs(_pressPlayTime - T) < 1e-5f) {
      // Sets the exact original scale, so a curve that does not end at 1 leaves no lasting change
      // in size.
      _cacheTf->SetLocalScale(_originalScale);
      _pressPlayType = PlayType::Stop;
      _pressPlayTime = 0;
    } else {
      _cacheTf->SetLocalScale(_originalScale * c->Evaluate(_pressPlayTime));
    }
  }
}

}  // namespace game
