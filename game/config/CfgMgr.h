#pragma once
// CfgMgr: the fourteen data tables, loaded once during boot and read-only
// afterwards. Each file "Cfgs/<name>" is unscrambled, parsed and indexed by
// row id; lookups answer a whole table by its class or one row by row class
// and id. Builds on the foundation's service singletons and the engine's
// resources; everything runs on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "game/config/CfgCategory.h"
#include "game/config/CfgTables.h"
#include "game/foundation/ComponentSingleton.h"

namespace game {

class CfgMgr : public ComponentSingleton<CfgMgr> {
 public:
  // Resource folder of the table files.
  static inline const std::string S_CfgAssetResDir = "Cfgs";

  // Takes the share of tables loaded so far, in (0, 1].
  using ProgressHandler = std::function<void(float)>;

  // One frame to gather the tables, then one table per frame with a progress
  // call after each; ends at the frame after the last table.
  eng::Routine LoadAllCfgAsync(ProgressHandler progressHandler);
  // The same work in one call.
  void LoadAllCfgSync(ProgressHandler progressHandler);

  // The loaded table of class T, or null (no log).
  template <class T>
  const T* GetCategory() const {
    auto it = _cachedCfgs.find(std::type_index(typeid(T)));
    return it == _cachedCfgs.end() ? nullptr : static_cast<const T*>(it->second.get());
  }

  // The loaded table with that table class, or null.
  const CfgCategory<>* GetCategory(const CfgClass& category) const {
    auto it = _cachedCfgs.find(category.Type);
    return it == _cachedCfgs.end() ? nullptr : it->second.get();
  }

  // The row of class T with that id, or null. A table that is not loaded
  // logs "Get Config Entry Not Load " with the row class's name.
  template <class T>
  const T* GetEntry(int64_t id) const {
    auto it = _cacheEntryCfgs.find(std::type_index(typeid(T)));
    if (it == _cacheEntryCfgs.end()) {
      eng::Log::Error(std::string("Get Config Entry Not Load ") + std::string(T::C_ClassName));
      return nullptr;
    }
    return static_cast<const T*>(it->second->TryGet(id));
  }

  bool Initialize() override;
  void Uninitialize() override;

 private:
  void LoadCfg(const CfgTableDesc& table, std::string_view fileName);
  std::optional<std::string> GetCfgResText(std::string_view fileName, bool isAsync);

  // Table class -> table, and row class -> the same table.
  std::unordered_map<std::type_index, std::shared_ptr<CfgCategory<>>> _cachedCfgs;
  std::unordered_map<std::type_index, std::shared_ptr<CfgCategory<>>> _cacheEntryCfgs;
};

}  // namespace game
