#pragma once
// How scene controllers and per-scene services publish their static Instance.
//
//   class HomeLogic : public SceneInstance<HomeLogic> {
//     void OnCreate() override;  // the controller's own Awake work
//   };
//   if (HomeLogic* h = HomeLogic::Instance()) ...
//
// Instance() is the component created last; it reads as absent once that
// component is destroyed or marked for destruction (its scene unloaded). The
// base owns Awake (final), so publishing cannot be forgotten.
//
// Run-long services made on first use from a template derive from
// KeptInstance<T>: Instance() then makes one from T::C_TemplatePath
// (InstantiateKept) when there is none, and HasInstance() asks without making.
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace game {

template <class T, class Base = eng::Component>
class SceneInstance : public Base {
 public:
  static T* Instance() {
    T* t = S_instance.Get();
    return t && !t->IsPendingDestroy() ? t : nullptr;
  }
  static bool HasInstance() { return SceneInstance::Instance() != nullptr; }

  void Awake() final {
    if constexpr (!std::is_same_v<Base, eng::Component>) Base::Awake();
    Publish(static_cast<T*>(this));
    OnCreate();
  }

 protected:
  virtual void OnCreate() {}
  static void Publish(T* t) { S_instance = eng::Ref<T>(t); }

 private:
  static inline eng::Ref<T> S_instance;
};

// A copy of the template at path, kept across scene loads, and its T. Logs
// and answers null (leaving nothing behind) when the template is missing or
// its root has no T.
template <class T>
T* InstantiateKept(const std::string& path) {
  eng::GameObject* go = eng::Resources::Instantiate(path);
  T* c = go ? go->GetComponent<T>() : nullptr;
  if (!c) {
    const eng::TypeInfo* type = eng::ComponentRegistry::FindByType(typeid(T));
    eng::Log::Error("the template '" + path + "' is missing or has no " + (type ? type->Name : "component of its kind"));
    if (go) eng::World::Destroy(go);
    return nullptr;
  }
  eng::World::DontDestroyOnLoad(go);
  return c;
}

template <class T, class Base = eng::Component>
class KeptInstance : public SceneInstance<T, Base> {
 public:
  static T* Instance() {
    if (T* t = SceneInstance<T, Base>::Instance()) return t;
    // Published here too, in case the template's root starts inactive.
    T* t = InstantiateKept<T>(T::C_TemplatePath);
    if (t) SceneInstance<T, Base>::Publish(t);
    return t;
  }
};

}  // namespace game
