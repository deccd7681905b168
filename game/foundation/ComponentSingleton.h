/*
 * Gives each service type one lazily created component on a shared holder object. GetInstance adds
 * the component, remembers it and registers it with SingletonManager; DestroyInstance goes through
 * the manager, and InternalUninitialize does the actual destroying and forgetting.
 */
#pragma once
// Services that are components on the holder object "配置档数据档", created on
// first use and registered with the SingletonManager.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/foundation/SingletonStateEnum.h"

namespace game {

class ComponentSingletonBase : public eng::Component {
 public:
  int SingletonState = SingletonStateEnum::Undefine;
  virtual bool Initialize() { return true; }
  virtual void Uninitialize() {}
  virtual void InternalUninitialize() {}
};

}  // namespace game

#include "game/foundation/SingletonManager.h"

namespace game {

// T is the deriving class itself, so each service gets its own S_instance.
template <class T>
class ComponentSingleton : public ComponentSingletonBase {
 public:
  static T* GetInstance() {
    // An instance already marked for destruction counts as absent, and a new one is made.
    if (T* cur = S_instance.Get(); cur && !cur->IsPendingDestroy()) return cur;
    eng::GameObject* holder = SingletonManager::Holder();
    T* c = holder->AddComponent<T>();
    // Stored before registration, so a GetInstance call reached from Add finds this component and
    // does not add a second one.
    S_instance = eng::Ref<T>(c);
    // A refused registration is rolled back and the caller gets null.
    if (!SingletonManager::Add(static_cast<ComponentSingletonBase*>(c))) {
      eng::World::Destroy(c);
      S_instance.Reset();
      return nullptr;
    }
    return S_instance.Get();
  }
  static T* Instance() { return GetInstance(); }
  // Unlike GetInstance, this never creates the service.
  static bool IsValidate() {
    T* cur = S_instance.Get();
    return cur && !cur->IsPendingDestroy();
  }
  static void DestroyInstance() {
    if (T* cur = S_instance.Get()) SingletonManager::Remove(static_cast<ComponentSingletonBase*>(cur));
  }

  void InternalUninitialize() override {
    eng::World::Destroy(this);
    S_instance.Reset();
  }

 private:
  static inline eng::Ref<T> S_instance;
};

}  // namespace game
