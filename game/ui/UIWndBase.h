#pragma once
// Base of every window of a scene. A window is a UI state member: the
// window service switches its object off and on, and the window does its
// set-up when shown and its clean-up when hidden.
//
// The base owns the engine hooks Awake, OnEnable and OnDisable (final), so
// its own work cannot be skipped; windows put theirs in OnCreate, OnShow and
// OnHide. Handlers hooked with Hook while shown are dropped when the window
// hides, before OnHide runs, also in the middle of the raise that hid it.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace eng {
class TypeInfo;
}

namespace game {

class UIWndBase : public eng::Component {
 public:
  std::string WndName;

  static void Reflect(eng::TypeInfo& t);
  void Awake() final;
  void OnEnable() final;
  void OnDisable() final;

  // Width-or-height match for a screen: height when it is wider than 9:16.
  static float MatchForScreen(float width, float height);

  // Subscribes handler to evt until the window hides (or is destroyed).
  template <class... Args, class F>
  void Hook(eng::Event<Args...>& evt, F&& handler) {
    _hooks.push_back(evt.Subscribe(this, std::forward<F>(handler)));
  }
  int HookCount() const { return static_cast<int>(_hooks.size()); }
  // Whether the window, while shown, covers the scene's world: what the HUD
  // draws over actors (names, bars, markers) and the home character then
  // hide under it. Every window does, but the home face never and a fight
  // face only while it waits for a choice.
  virtual bool CoversWorld() const { return true; }

 protected:
  virtual void OnCreate() {}  // once, after the base has named and fitted the window
  virtual void OnShow() {}    // each time the window's object becomes active
  virtual void OnHide() {}    // each time it becomes inactive, and before destruction

 private:
  std::vector<eng::Subscription> _hooks;
};

}  // namespace game
