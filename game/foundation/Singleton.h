#pragma once
// Plain (non-scene) services created on first use and registered with the
// SingletonManager.
#include <memory>

#include "game/foundation/SingletonStateEnum.h"

namespace game {

class SingletonBase {
 public:
  virtual ~SingletonBase() = default;
  int SingletonState = SingletonStateEnum::Undefine;
  // False refuses the creation.
  virtual bool Initialize() { return true; }
  virtual void Uninitialize() {}
  virtual void InternalUninitialize() {}
};

class SingletonManager;

template <class T>
class Singleton : public SingletonBase {
 public:
  static T* GetInstance();
  static T* Instance() { return GetInstance(); }
  static bool IsValidate() { return S_instance != nullptr; }
  static void DestroyInstance();
  // The owning reference, for callers that outlive a teardown.
  static std::shared_ptr<T> InstancePtr() { return S_instance; }

  void InternalUninitialize() override { S_instance.reset(); }

 private:
  static inline std::shared_ptr<T> S_instance;
};

}  // namespace game

#include "game/foundation/SingletonManager.h"

namespace game {

template <class T>
T* Singleton<T>::GetInstance() {
  if (S_instance) return S_instance.get();
  auto inst = std::make_shared<T>();
  S_instance = inst;
  if (!SingletonManager::Add(static_cast<SingletonBase*>(inst.get()), inst)) {
    S_instance.reset();
    return nullptr;
  }
  return S_instance.get();
}

template <class T>
void Singleton<T>::DestroyInstance() {
  if (S_instance) SingletonManager::Remove(static_cast<SingletonBase*>(S_instance.get()));
}

}  // namespace game
