#pragma once
// Base of all behaviour attached to a GameObject. The engine calls the virtual
// hooks below; World documents when each one runs.
#include <string>
#include <vector>

#include "engine/core/FrameHook.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
struct Collision;
class TypeInfo;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* GetGameObject() const { return _gameObject; }
  Transform* GetTransform() const;
  const std::string& Name() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Registered type name ("" for a type that was never registered).
  const std::string& TypeName() const;
  const TypeInfo* Type() const { return _type; }

  template <class T>
  T* GetComponent() const;

  // Routines run on this component and end with it (or when its object is
  // deactivated). Starting one on an inactive object logs and does nothing.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // --- hooks ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The per-frame hooks' empty defaults tell the type they ran: the passes
  // then skip the type's components for that hook (never call these from an
  // override).
  virtual void Update() { NoOverride(FrameHook::Update); }
  virtual void FixedUpdate() { NoOverride(FrameHook::FixedUpdate); }
  virtual void LateUpdate() { NoOverride(FrameHook::LateUpdate); }
  virtual void OnGUI() { NoOverride(FrameHook::OnGUI); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  // The process is about to end (a quit asked for, the window closed, a
  // termination signal, the loop's frame or time limit): the last moment to
  // save.
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend struct WorldInternals;
  friend class GameObject;
  void NoOverride(FrameHook hook) const;
  GameObject* _gameObject = nullptr;
  const TypeInfo* _type = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
  int _slot = -1;               // index in the world's component list
  int _passSlots[5] = {-1, -1, -1, -1, -1};  // index in each pass's list (World), -1 when not on it
};

}  // namespace eng
