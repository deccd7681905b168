#pragma once
// The one component of scene 0: engine settings, a delay, then the loading
// steps one per frame, then the home scene (or the first chapter).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace game {

class BootScene : public eng::Component {
 public:
  static void Reflect(eng::TypeInfo& t);

  void Awake() override;
  void Start() override;

  bool LoadingDone() const { return _loadingDone; }
  // How far the boot has come, 0 to 1: the wait fills the first
  // C_WaitShare of it with real time, the loading steps the rest (a gate
  // waiting for the player holds it where the wait ended).
  static constexpr float C_WaitShare = 0.7f;
  float Progress() const;

  // Consent and the real-name check gate the loading; modules that build
  // them install these (each calls its continuation once play may start).
  using GateHandler = std::function<void(std::function<void()> next)>;
  static void SetConsentGate(GateHandler gate);
  static void SetRealNameGate(GateHandler gate);
  // Asked once when the boot component is created, after multi-touch is off:
  // the module that talks to the permission service installs it.
  static void SetPermissionRequest(std::function<void()> request);

 private:
  void AfterDelay();
  eng::Routine Loading();

  float _delayStartTime = 5.0f;
  eng::Ref<eng::GameObject> _dyRecordScreenVersionSignGo;
  bool _loadingDone = false;
  double _startedAt = -1;
  int _stepsDone = 0;
  int _stepCount = 0;
};

}  // namespace game
