/*
 * Takes the game through a delay, the consent and real-name gates and the loading steps to the
 * final handler. Start schedules AfterDelay, which chains the gates as continuations, and the last
 * continuation starts the Loading coroutine. Progress reads the start time and step counters these
 * leave behind. Gates and the permission request have to be installed before the boot reaches
 * them, since an empty one is skipped.
 */
#include "game/foundation/BootScene.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/foundation/BootSteps.h"
#include "game/foundation/BuildSwitches.h"
#include "game/foundation/DelayCallUtil.h"

namespace game {
namespace {
// The function-local static is built on first use, so a module can install its handler even during
// static initialization.
BootScene::GateHandler& Consent() {
  static BootScene::GateHandler g;
  return g;
}
BootScene::GateHandler& RealName() {
  static BootScene::GateHandler g;
  return g;
}
std::function<void()>& PermissionRequest() {
  static std::function<void()> r;
  return r;
}
}  // namespace

DB_REGISTER_COMPONENT(BootScene);

void BootScene::Reflect(eng::TypeInfo& t) {
  t.Field("_delayStartTime", &BootScene::_delayStartTime)
      .Field("_dyRecordScreenVersionSignGo", &BootScene::_dyRecordScreenVersionSignGo);
}

void BootScene::SetConsentGate(GateHandler gate) { Consent() = std::move(gate); }
void BootScene::SetRealNameGate(GateHandler gate) { RealName() = std::move(gate); }
void BootScene::SetPermissionRequest(std::function<void()> request) { PermissionRequest() = std::move(request); }

void BootScene::Awake() {
  eng::Application::SetMultiTouchEnabled(false);
  if (PermissionRequest()) PermissionRequest()();
  eng::Application::SetTargetFrameRate(40);
}

void BootScene::Start() {
  if (auto* badge = _dyRecordScreenVersionSignGo.Get())
    badge->SetActive(BuildSwitches::IsDyRecordScreenVersion());
  eng::Log::Info("boot: waiting " + std::to_string(_delayStartTime) + " s");
  _startedAt = eng::Time::RealtimeSinceStartup();
  eng::Ref<BootScene> self(this);
  DelayCallUtil::DelayCall(
      _delayStartTime,
      [self] {
        if (auto* b = self.Get()) b->AfterDelay();
      },
      true);
}

void BootScene::AfterDelay() {
  eng::Ref<BootScene> self(this);
  auto startLoading = [self] {
    if (auto* b = self.Get()) b->StartRoutine(b->Loading());
  };
  auto realName = [self, startLoading] {
    // The consent gate may answer after this component is gone; then the real-name gate is not
    // asked.
    if (!self) return;
    if (RealName()) RealName()(startLoading);
    else startLoading();
  };
  if (Consent()) Consent()(realName);
  else realName();
}

float BootScene::Progress() const {
  if (_loadingDone) return 1;
  // With 3 of 6 steps done this gives 0.7 + 0.3 x 0.5 = 0.85.
  if (_stepCount > 0) return C_WaitShare + (1 - C_WaitShare) * static_cast<float>(_stepsDone) / static_cast<float>(_stepCount);
  if (_startedAt < 0) return 0;
  const double waited = eng::Time::RealtimeSinceStartup() - _startedAt;
  const float share = _delayStartTime > 0 ? static_cast<float>(waited / _delayStartTime) : 1.f;
  // Halfway through a 5 s delay this gives 0.7 x 0.5 = 0.35; the clamp holds it at 0.7 while a
  // gate waits.
  return C_WaitShare * std::clamp(share, 0.f, 1.f);
}

eng::Routine BootScene::Loading() {
  eng::Log::Info("boot: loading");
  // Ordered returns by value; the reference keeps that list alive in the coroutine frame across
  // the awaits.
  const auto& steps = BootSteps::Ordered();
  _stepCount = static_cast<int>(steps.size());
  for (const BootStep& step : steps) {
    eng::Log::Info("boot step: " + step.Name);
    if (step.RunRoutine) co_await step.RunRoutine();
    else if (step.Run) step.Run();
    ++_stepsDone;
    if (step.WaitFrameAfter) co_await eng::NextFrame();
  }
  // Set before the final handler runs, so that handler already sees LoadingDone and a progress of
  // 1, even with no steps.
  _loadingDone = true;
  eng::Log::Info("boot: done");
  if (auto& final = BootSteps::Final()) final(this);
}

}  // namespace game
