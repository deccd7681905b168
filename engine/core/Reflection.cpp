/*
 * Keeps the table of registered component types and turns object paths from scene and template
 * data into object pointers. Registration fills two maps that share the same TypeInfo objects, and
 * Find and FindByType read them. Reference fields are queued in Pending while objects are read,
 * then ResolveAll fills them in once the hierarchy stands.
 */
#include "engine/core/Reflection.h"

#include <atomic>
#include <map>

#include "engine/core/GameObject.h"

namespace eng {
namespace {

// Registry state: every registered component type, by name and by C++ type.
struct RegistryState {
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> ByName;
  std::unordered_map<std::type_index, TypeInfo*> ByType;
};

// Built on first use, because components register from static initialisers in other .cpp files,
// whose order against this one is not fixed.
RegistryState& R() {
  static RegistryState r;
  return r;
}

}  // namespace

GameObject* BuildContext::ResolvePath(const std::string& path) const {
  if (SceneMode) {
    std::string first = path.substr(0, path.find('/'));
    std::string rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string();
    // Roots may share a name, so a failed Find moves on to the next one: "Car/Wheel" looks for
    // "Wheel" under each root named "Car" in turn.
    for (auto* r : Roots) {
      if (r->Name() != first) continue;
      if (rest.empty()) return r;
      if (Transform* t = r->GetTransform()->Find(rest)) return t->GetGameObject();
    }
    return nullptr;
  }
  if (Roots.empty()) return nullptr;
  if (path.empty() || path == ".") return Roots[0];
  Transform* t = Roots[0]->GetTransform()->Find(path);
  return t ? t->GetGameObject() : nullptr;
}

void BuildContext::ResolveAll() {
  // Moved out first, so a callback that queues more work cannot disturb this loop. Reference
  // callbacks write through references to the fields, so the components must still be alive here.
  auto pending = std::move(Pending);
  Pending.clear();
  for (auto& p : pending) p();
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (auto& f : Fields)
    if (f->Name == name) return f.get();
  return nullptr;
}

void TypeInfo::RememberCast(int slot, bool isA) const {
  // New slots start at 0, not asked yet: slot 5 on an empty table grows it to six entries.
  if (slot >= static_cast<int>(_casts.size())) _casts.resize(static_cast<size_t>(slot) + 1, 0);
  _casts[static_cast<size_t>(slot)] = isA ? 1 : 2;
}

namespace refldetail {

int NextCastSlot() {
  static std::atomic<int> next{0};
  return next++;
}

Component* ComponentOn(GameObject* go, const std::string& typeName, const std::function<bool(Component*)>& accept) {
  for (auto& c : go->Components()) {
    if (!typeName.empty() && c->TypeName() != typeName) continue;
    if (accept(c.get())) return c.get();
  }
  return nullptr;
}

std::optional<std::string> ReadFloats(const Json& j, float* out, int minN, int maxN) {
  if (!j.is_array() || static_cast<int>(j.size()) < minN || static_cast<int>(j.size()) > maxN)
    return "expected a list of " + std::to_string(minN) + (minN == maxN ? "" : "-" + std::to_string(maxN)) +
           " numbers";
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return "expected numbers";
    // Entries past the end of the list keep the caller's value, which is how a colour given as
    // [r,g,b] gets alpha 1.
    out[i] = j[i].get<float>();
  }
  return std::nullopt;
}

}  // namespace refldetail

bool ComponentRegistry::Add(std::unique_ptr<TypeInfo> info, const std::type_info& type) {
  auto& r = R();
  // Taken before the move below empties info; ByName owns the object and ByType only points to it.
  TypeInfo* raw = info.get();
  r.ByType[std::type_index(type)] = raw;
  r.ByName[raw->Name] = std::move(info);
  return true;
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) {
  auto& r = R();
  auto it = r.ByName.find(name);
  return it == r.ByName.end() ? nullptr : it->second.get();
}

const TypeInfo* ComponentRegistry::FindByType(const std::type_info& type) {
  auto& r = R();
  auto it = r.ByType.find(std::type_index(type));
  return it == r.ByType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [n, t] : R().ByName) out.push_back(n);
  return out;
}

}  // namespace eng
