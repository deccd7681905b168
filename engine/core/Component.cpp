/*
 * Links a component to its object, its registered type and the routine scheduler. The accessors
 * accept a component that has no object or type yet, and SetEnabled turns flag changes into paired
 * OnEnable and OnDisable calls.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace eng {

Component::~Component() = default;

Transform* Component::GetTransform() const { return _gameObject ? _gameObject->GetTransform() : nullptr; }

const std::string& Component::Name() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string empty;
  return _gameObject ? _gameObject->Name() : empty;
}

const std::string& Component::TypeName() const {
  static const std::string empty;
  return _type ? _type->Name : empty;
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (_gameObject && _gameObject->GetTransform()) _gameObject->GetTransform()->MarkLayout();
  // Before Awake only the flag changes and no hook runs.
  if (!_gameObject || _gameObject->IsPrototype() || !_awoken || IsPendingDestroy()) return;
  if (enabled && _gameObject->ActiveInHierarchy() && !_enabledCalled) {
    // Set before the hook, so an OnEnable that disables its own component still gets the matching
    // OnDisable.
    _enabledCalled = true;
    OnEnable();
  } else if (!enabled && _enabledCalled) {
    _enabledCalled = false;
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return _enabled && _gameObject && _gameObject->ActiveInHierarchy() && !IsPendingDestroy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // The component's own enabled flag is not tested: a disabled one on an active object can still
  // start routines.
  if (!_gameObject || !_gameObject->ActiveInHierarchy() || IsPendingDestroy()) {
    Log::Error("routine not started: '" + Name() + "' is inactive");
    return {};
  }
  return RoutineScheduler::Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Stop(handle); }
void Component::StopAllRoutines() { RoutineScheduler::StopAll(this); }

void Component::NoOverride(FrameHook hook) const {
  if (_type) _type->MarkNoOverride(hook);
}

}  // namespace eng
