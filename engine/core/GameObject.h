#pragma once
// A named node of the scene: a transform, a list of components, an active
// flag, a layer and a tag. Objects are owned by the World (or, for the
// prototypes inside a loaded template, by the template) and are destroyed
// at the end of the frame in which Destroy was asked for.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace eng {

// c as a T, or absent; for registered component types the answer is
// remembered per type instead of asking dynamic_cast every time.
template <class T>
T* ComponentCast(Component* c);

class GameObject final : public Object {
 public:
  // A new active object in the current scene (or under parent).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  int Layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }

  Transform* GetTransform() const { return _transform; }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  // Build index of the owning scene, or -1 for objects kept across loads.
  int SceneIndex() const { return _scene; }
  bool IsPrototype() const { return _prototype; }

  template <class T>
  T* AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    Attach(std::move(c), TypeOf<T>());
    return raw;
  }
  Component* AddComponent(std::string_view typeName);

  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->IsPendingDestroy()) return t;
    return nullptr;
  }
  Component* GetComponent(std::string_view typeName) const;

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->IsPendingDestroy()) out.push_back(t);
    return out;
  }

  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* ch : _transform->Children())
      if (auto* t = ch->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }

  template <class T>
  T* GetComponentInParent() const {
    for (Transform* t = _transform; t; t = t->Parent())
      if (auto* c = t->GetGameObject()->GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
  // Changes (to a value no object had before) whenever a component is added
  // or removed, so lookups can be remembered until it does. A component
  // marked for destruction still counts until it is removed.
  uint64_t ComponentsStamp() const { return _componentsStamp; }

  template <class T>
  static const class TypeInfo* TypeOf();

 private:
  friend class World;
  friend struct WorldInternals;
  friend class Transform;
  friend class Component;
  GameObject() = default;
  void Attach(std::unique_ptr<Component> c, const TypeInfo* type);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (auto& c : _components)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->IsPendingDestroy()) out.push_back(t);
    for (Transform* ch : _transform->Children()) ch->GetGameObject()->CollectInChildren<T>(out, includeInactive);
  }

  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _prototype = false;
  int _scene = 0;
  int _ownerSlot = -1;
  Transform* _transform = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
  uint64_t _componentsStamp = 0;
  void StampComponents();
};

template <class T>
T* Component::GetComponent() const {
  return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}

}  // namespace eng

#include "engine/core/Reflection.h"

namespace eng {
template <class T>
const TypeInfo* GameObject::TypeOf() {
  return ComponentRegistry::FindByType(typeid(T));
}

template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  const TypeInfo* type = c->Type();
  if (!type) return dynamic_cast<T*>(c);
  const int slot = CastSlot<T>();
  switch (type->KnownCast(slot)) {
    case 1:
      if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
      else return dynamic_cast<T*>(c);  // an interface beside Component
    case 2:
      return nullptr;
    default: {
      T* t = dynamic_cast<T*>(c);
      type->RememberCast(slot, t != nullptr);
      return t;
    }
  }
}
}  // namespace eng
