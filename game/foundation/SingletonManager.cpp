/*
 * Keeps the registered services and drives each through its states: Add runs Initialize and lists
 * the service, Remove and Clear run Uninitialize and then InternalUninitialize. Plain services are
 * listed with a shared reference that keeps them alive, component ones only with an eng::Ref, so
 * the code checks for those that are gone. The lists live in one function-local Registry, built on
 * first use.
 */
#include "game/foundation/SingletonManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/foundation/ComponentSingleton.h"
#include "game/foundation/Singleton.h"

namespace game {
namespace {

// Registry state: the two lists in registration order and the holder.
struct Registry {
  std::vector<std::pair<SingletonBase*, std::shared_ptr<void>>> Plain;
  std::vector<eng::Ref<ComponentSingletonBase>> Components;
  eng::Ref<eng::GameObject> Holder;
};
Registry& R() {
  static Registry r;
  return r;
}

bool Listed(const ComponentSingletonBase* c) {
  for (auto& r : R().Components)
    if (r.Get() == c) return true;
  return false;
}

}  // namespace

// Singleton<T>::GetInstance stores its instance before calling this, so an Initialize that asks
// for the same service gets that object and does not build a second one.
bool SingletonManager::Add(SingletonBase* s, std::shared_ptr<void> keepAlive) {
  if (!s) return false;
  for (auto& [p, k] : R().Plain)
    if (p == s) return false;
  s->SingletonState = SingletonStateEnum::Creating;
  if (!s->Initialize()) {
    s->SingletonState = SingletonStateEnum::Undefine;
    return false;
  }
  s->SingletonState = SingletonStateEnum::Normal;
  // Listed only after Initialize has succeeded, so services that Initialize itself creates come
  // earlier in the list and are torn down later by Clear.
  R().Plain.push_back({s, std::move(keepAlive)});
  return true;
}

bool SingletonManager::Add(ComponentSingletonBase* c) {
  // The order matters: the null test comes before the calls through c, and Listed never sees null,
  // which a dead entry would match.
  if (!c || c->IsPendingDestroy() || Listed(c)) return false;
  c->SingletonState = SingletonStateEnum::Creating;
  if (!c->Initialize()) {
    c->SingletonState = SingletonStateEnum::Undefine;
    return false;
  }
  c->SingletonState = SingletonStateEnum::Normal;
  R().Components.push_back(eng::Ref<ComponentSingletonBase>(c));
  return true;
}

void SingletonManager::Remove(SingletonBase* s) {
  if (!s) return;
  auto& v = R().Plain;
  std::shared_ptr<void> keep;  // holds s alive until its state is final
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->first == s) {
      keep = it->second;
      v.erase(it);
      break;
    }
  s->SingletonState = SingletonStateEnum::Destroying;
  s->Uninitialize();
  // For a Singleton<T> this drops the static reference. With the list entry already erased, keep
  // may be the last owner, and the state is still written below.
  s->InternalUninitialize();
  s->SingletonState = SingletonStateEnum::Undefine;
}

void SingletonManager::Remove(ComponentSingletonBase* c) {
  if (!c) return;
  auto& v = R().Components;
  // Also sweeps out entries whose component has been destroyed in the meantime.
  v.erase(std::remove_if(v.begin(), v.end(), [c](auto& r) { return r.Get() == c || !r; }), v.end());
  c->SingletonState = SingletonStateEnum::Destroying;
  c->Uninitialize();
  c->InternalUninitialize();
  c->SingletonState = SingletonStateEnum::Undefine;
}

void SingletonManager::Clear() {
  // The list is moved out first, so a teardown that adds or removes services changes the
  // registry's list and not the one being walked.
  auto plain = std::move(R().Plain);
  R().Plain.clear();
  for (auto it = plain.rbegin(); it != plain.rend(); ++it) {
    SingletonBase* s = it->first;
    s->SingletonState = SingletonStateEnum::Destroying;
    s->Uninitialize();
    s->InternalUninitialize();
    s->SingletonState = SingletonStateEnum::Undefine;
  }
  // Releases the registry's references only after every plain service in the list has been torn
  // down.
  plain.clear();
  auto comps = std::move(R().Components);
  R().Components.clear();
  for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
    ComponentSingletonBase* c = it->Get();
    if (!c) continue;
    c->SingletonState = SingletonStateEnum::Destroying;
    c->Uninitialize();
    c->InternalUninitialize();
    c->SingletonState = SingletonStateEnum::Undefine;
  }
  if (auto* h = R().Holder.Get()) eng::World::Destroy(h);
  R().Holder.Reset();
}

eng::GameObject* SingletonManager::Holder() {
  eng::GameObject* h = R().Holder.Get();
  // A holder marked for destruction counts as gone, so a new one is made and takes its place in
  // the registry.
  if (h && !h->IsPendingDestroy()) return h;
  h = eng::GameObject::Create(C_HolderName);
  eng::World::DontDestroyOnLoad(h);
  R().Holder = eng::Ref<eng::GameObject>(h);
  return h;
}

bool SingletonManager::HasHolder() {
  eng::GameObject* h = R().Holder.Get();
  return h && !h->IsPendingDestroy();
}

std::vector<SingletonBase*> SingletonManager::Plain() {
  std::vector<SingletonBase*> out;
  for (auto& [p, k] : R().Plain) out.push_back(p);
  return out;
}

std::vector<ComponentSingletonBase*> SingletonManager::Components() {
  std::vector<ComponentSingletonBase*> out;
  for (auto& r : R().Components)
    if (r) out.push_back(r.Get());
  return out;
}

}  // namespace game
