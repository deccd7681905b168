#pragma once
// The registry of services: plain and component singletons in registration
// order, and the holder object of the component ones.
#include <memory>
#include <vector>

namespace eng {
class GameObject;
}

namespace game {

class SingletonBase;
class ComponentSingletonBase;

class SingletonManager {
 public:
  static constexpr const char* C_HolderName = "配置档数据档";

  // Register and initialise; false (nothing changed) for an absent or already
  // registered service, or when Initialize refuses.
  static bool Add(SingletonBase* s, std::shared_ptr<void> keepAlive = nullptr);
  static bool Add(ComponentSingletonBase* c);
  static void Remove(SingletonBase* s);
  static void Remove(ComponentSingletonBase* c);
  // Tears everything down, last registered first, plain before component
  // services, then destroys the holder object.
  static void Clear();

  // The holder object (created on first use, kept across scene loads).
  static eng::GameObject* Holder();
  static bool HasHolder();

  static std::vector<SingletonBase*> Plain();
  static std::vector<ComponentSingletonBase*> Components();
};

}  // namespace game
