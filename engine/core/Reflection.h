#pragma once
// Component types by name, with the fields that scenes and templates set.
//
//   class Spinner : public eng::Component {
//    public:
//     float Speed = 90;
//     eng::Ref<eng::GameObject> Target;
//     static void Reflect(eng::TypeInfo& t) {
//       t.Field("Speed", &Spinner::Speed).Field("Target", &Spinner::Target);
//     }
//   };
//   DB_REGISTER_COMPONENT(Spinner);   // in the .cpp
//
// Field kinds: numbers, bools, texts, vectors ([x,y(,z(,w))]), quaternions
// ([x,y,z,w] or {"euler":[x,y,z]}), colours ("#rrggbb(aa)" or [r,g,b(,a)]),
// enums (a number, or a name given with Enum()), lists of any of these,
// records with JsonFields(), and references to objects or components inside
// the same file: {"ref": "Child/Sub"} (with "component": "Type" to pick one
// component of that object when the field is a component reference).
// Cloning an object copies every registered field; references that point
// inside the cloned hierarchy are moved to the copy.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameHook.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"

namespace eng {

class Component;
class GameObject;
class Transform;

using CloneMap = std::unordered_map<const Object*, Object*>;

// Collects reference fields while objects are built and resolves them once
// the whole file exists.
class BuildContext {
 public:
  std::vector<GameObject*> Roots;
  bool SceneMode = false;  // paths start with a root's name
  std::string Source;      // file name, for messages
  std::vector<std::function<void()>> Pending;
  std::vector<std::string> Errors;

  GameObject* ResolvePath(const std::string& path) const;
  void Error(std::string message) { Errors.push_back(std::move(message)); }
  void ResolveAll();
};

class FieldInfo {
 public:
  explicit FieldInfo(std::string name) : Name(std::move(name)) {}
  virtual ~FieldInfo() = default;
  std::string Name;
  virtual std::optional<std::string> Read(Component* c, const Json& j, BuildContext& ctx) const = 0;
  virtual void Copy(Component* dst, const Component* src, const CloneMap& map) const = 0;
};

namespace refldetail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVec : std::false_type {};
template <class T, class A>
struct IsVec<std::vector<T, A>> : std::true_type {};

Component* ComponentOn(GameObject* go, const std::string& typeName, const std::function<bool(Component*)>& accept);

template <class T>
void Remap(T& v, const CloneMap& map) {
  if constexpr (IsRef<T>::value) {
    if (auto* raw = v.Raw()) {
      auto it = map.find(static_cast<const Object*>(raw));
      if (it != map.end()) v = Ref<typename IsRef<T>::Target>(static_cast<typename IsRef<T>::Target*>(it->second));
    }
  } else if constexpr (IsVec<T>::value) {
    for (auto& e : v) Remap(e, map);
  }
}

std::optional<std::string> ReadFloats(const Json& j, float* out, int minN, int maxN);

template <class T>
std::optional<std::string> ReadValue(const Json& j, T& out, BuildContext& ctx) {
  if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    if (j.is_null()) {
      out.Reset();
      return std::nullopt;
    }
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) return "expected {\"ref\": path}";
    std::string path = j["ref"].get<std::string>();
    std::string comp = j.value("component", std::string());
    ctx.Pending.push_back([&out, path, comp, &ctx] {
      GameObject* go = ctx.ResolvePath(path);
      if (!go) {
        ctx.Error("reference to missing object '" + path + "'");
        return;
      }
      if constexpr (std::is_same_v<Target, GameObject>) {
        out = Ref<GameObject>(go);
      } else {
        Component* c = ComponentOn(go, comp, [](Component* x) { return dynamic_cast<Target*>(x) != nullptr; });
        auto* t = dynamic_cast<Target*>(c);
        if (!t) ctx.Error("object '" + path + "' has no such component");
        out = Ref<Target>(t);
      }
    });
    return std::nullopt;
  } else if constexpr (IsVec<T>::value) {
    if (!j.is_array()) return "expected a list";
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      if (auto e = ReadValue(j[i], out[i], ctx)) return "[" + std::to_string(i) + "]: " + *e;
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
    if constexpr (!std::is_same_v<T, Vec4>) {
      if (j.is_object()) return FromJsonValue(j, out);
    }
    return ReadFloats(j, &out[0], T::length(), T::length());
  } else if constexpr (std::is_same_v<T, Quat>) {
    if (j.is_object() && j.contains("euler")) {
      Vec3 e;
      if (auto err = ReadFloats(j["euler"], &e[0], 3, 3)) return err;
      out = math::Euler(e);
      return std::nullopt;
    }
    float v[4];
    if (auto err = ReadFloats(j, v, 4, 4)) return err;
    out = glm::normalize(Quat(v[3], v[0], v[1], v[2]));
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, Color>) {
    if (j.is_string()) {
      if (!Color::FromHex(j.get<std::string>(), out)) return "expected #rrggbb";
      return std::nullopt;
    }
    float v[4] = {1, 1, 1, 1};
    if (auto err = ReadFloats(j, v, 3, 4)) return err;
    out = {v[0], v[1], v[2], v[3]};
    return std::nullopt;
  } else {
    return FromJsonValue(j, out);
  }
}

}  // namespace refldetail

template <class C, class M>
class MemberField final : public FieldInfo {
 public:
  MemberField(std::string name, M C::*ptr) : FieldInfo(std::move(name)), _ptr(ptr) {}
  std::optional<std::string> Read(Component* c, const Json& j, BuildContext& ctx) const override {
    auto* obj = dynamic_cast<C*>(c);
    if (!obj) return "field owner mismatch";
    return refldetail::ReadValue(j, obj->*_ptr, ctx);
  }
  void Copy(Component* dst, const Component* src, const CloneMap& map) const override {
    auto* d = dynamic_cast<C*>(dst);
    auto* s = dynamic_cast<const C*>(src);
    if (!d || !s) return;
    d->*_ptr = s->*_ptr;
    refldetail::Remap(d->*_ptr, map);
  }

 private:
  M C::*_ptr;
};

template <class C, class E>
class EnumField final : public FieldInfo {
 public:
  EnumField(std::string name, E C::*ptr, std::vector<std::pair<std::string, int>> names)
      : FieldInfo(std::move(name)), _ptr(ptr), _names(std::move(names)) {}
  std::optional<std::string> Read(Component* c, const Json& j, BuildContext&) const override {
    auto* obj = dynamic_cast<C*>(c);
    if (!obj) return "field owner mismatch";
    if (j.is_string()) {
      for (auto& [n, v] : _names)
        if (n == j.get<std::string>()) {
          obj->*_ptr = static_cast<E>(v);
          return std::nullopt;
        }
      return "unknown name '" + j.get<std::string>() + "'";
    }
    return FromJsonValue(j, obj->*_ptr);
  }
  void Copy(Component* dst, const Component* src, const CloneMap&) const override {
    auto* d = dynamic_cast<C*>(dst);
    auto* s = dynamic_cast<const C*>(src);
    if (d && s) d->*_ptr = s->*_ptr;
  }

 private:
  E C::*_ptr;
  std::vector<std::pair<std::string, int>> _names;
};

class TypeInfo {
 public:
  std::string Name;
  std::function<std::unique_ptr<Component>()> Create;  // empty for abstract types
  std::vector<std::unique_ptr<FieldInfo>> Fields;

  template <class C, class M>
  TypeInfo& Field(const std::string& name, M C::*ptr) {
    Fields.push_back(std::make_unique<MemberField<C, M>>(name, ptr));
    return *this;
  }
  template <class C, class E>
  TypeInfo& Enum(const std::string& name, E C::*ptr, std::vector<std::pair<std::string, int>> names) {
    Fields.push_back(std::make_unique<EnumField<C, E>>(name, ptr, std::move(names)));
    return *this;
  }
  const FieldInfo* FindField(std::string_view name) const;

  // Whether components of this type are a given class, by that class's cast
  // slot: 0 not asked yet, 1 yes, 2 no. A component's type never changes, so
  // each answer is worked out once (dynamic_cast between libraries compares
  // type names, which lookups in every frame cannot afford).
  int KnownCast(int slot) const { return slot < static_cast<int>(_casts.size()) ? _casts[slot] : 0; }
  void RememberCast(int slot, bool isA) const;

  // Whether this type's frame hook is the empty default (seen when it ran).
  bool SkipsHook(FrameHook h) const { return (_noOverride >> static_cast<int>(h)) & 1u; }
  void MarkNoOverride(FrameHook h) const { _noOverride |= static_cast<uint8_t>(1u << static_cast<int>(h)); }

 private:
  mutable std::vector<uint8_t> _casts;
  mutable uint8_t _noOverride = 0;
};

namespace refldetail {
int NextCastSlot();
}  // namespace refldetail

// A small number of its own for each class that components are looked up as.
template <class T>
int CastSlot() {
  static const int slot = refldetail::NextCastSlot();
  return slot;
}

class ComponentRegistry {
 public:
  template <class T>
  static bool Register(const std::string& name) {
    auto info = std::make_unique<TypeInfo>();
    info->Name = name;
    if constexpr (!std::is_abstract_v<T>) info->Create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (requires(TypeInfo& t) { T::Reflect(t); }) T::Reflect(*info);
    return Add(std::move(info), typeid(T));
  }
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* FindByType(const std::type_info& type);
  static std::vector<std::string> Names();

 private:
  static bool Add(std::unique_ptr<TypeInfo> info, const std::type_info& type);
};

#define DB_CONCAT_INNER(a, b) a##b
#define DB_CONCAT(a, b) DB_CONCAT_INNER(a, b)
#define DB_REGISTER_COMPONENT(T) \
  [[maybe_unused]] static const bool DB_CONCAT(db_registered_, __COUNTER__) = ::eng::ComponentRegistry::Register<T>(#T)
#define DB_REGISTER_COMPONENT_AS(T, Name) \
  [[maybe_unused]] static const bool DB_CONCAT(db_registered_, __COUNTER__) = ::eng::ComponentRegistry::Register<T>(Name)

}  // namespace eng
