/*
 * Creates scene nodes through the World and keeps their active flag and component list in step
 * with it, with both ways of adding a component ending in Attach.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace eng {

DB_REGISTER_COMPONENT(Transform);

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return World::NewObject(std::move(name), parent, false);
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  _transform->MarkLayout();
  World::RefreshActive(this);
}

void GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo* type) {
  Component* raw = c.get();
  raw->_gameObject = this;
  raw->_type = type;
  _components.push_back(std::move(c));
  StampComponents();
  // Comes last, so the World receives a component whose owner, type and place in the list are
  // already set.
  World::RegisterComponent(raw);
}

void GameObject::StampComponents() {
  static uint64_t S_stamps = 0;
  _componentsStamp = ++S_stamps;
  // The transform pointer can still be null while an object is being put together.
  if (_transform) _transform->MarkLayout();
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* t = ComponentRegistry::Find(typeName);
  if (!t || !t->Create) {
    Log::Error("unknown component type '" + std::string(typeName) + "'");
    return nullptr;
  }
  auto c = t->Create();
  Component* raw = c.get();
  Attach(std::move(c), t);
  return raw;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  // Compares the exact type name, so a base class's name finds nothing here, unlike the template
  // form, which casts.
  for (auto& c : _components)
    if (!c->IsPendingDestroy() && c->Type() && c->Type()->Name == typeName) return c.get();
  return nullptr;
}

}  // namespace eng
