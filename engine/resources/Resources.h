#pragma once
// Resources by path, relative to the assets folder and without extension:
// "NPCS/NPC" is the template assets/NPCS/NPC.json, "Cfgs/WeaponCfg" the bytes
// of assets/Cfgs/WeaponCfg(.bytes|.txt|.json). A missing resource answers
// absent. Paths never leave the assets folder.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/ObjectBuilder.h"

namespace eng {

class Resources {
 public:
  static void SetRoot(const std::string& dir);
  static const std::string& Root();

  // The file behind a path, trying these extensions after the exact name.
  static std::optional<std::string> Resolve(const std::string& path, const std::vector<std::string>& exts);
  static std::optional<std::string> LoadText(const std::string& path);
  static std::optional<std::vector<uint8_t>> LoadBytes(const std::string& path);
  static std::optional<Json> LoadJson(const std::string& path);

  // The prototype of a template (loaded once, kept until released).
  static const GameObject* LoadTemplate(const std::string& path);
  static void ReleaseTemplate(const std::string& path);
  static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
  static GameObject* Instantiate(const std::string& path, Transform* parent, Vec3 position, Quat rotation);

  // Typed assets (textures, clips, fonts...) from loaders other modules add.
  template <class T>
  static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string& path)> loader) {
    Loaders()[std::type_index(typeid(T))] = [loader](const std::string& p) -> std::shared_ptr<void> {
      return loader(p);
    };
  }
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::static_pointer_cast<T>(LoadTyped(std::type_index(typeid(T)), path));
  }
  static void Release(const std::string& path);
  static void UnloadAll();

 private:
  using AnyLoader = std::function<std::shared_ptr<void>(const std::string&)>;
  static std::unordered_map<std::type_index, AnyLoader>& Loaders();
  static std::shared_ptr<void> LoadTyped(std::type_index type, const std::string& path);
};

}  // namespace eng
