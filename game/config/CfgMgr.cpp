/*
 * Loads the tables listed by CfgTables into two maps, one keyed by table class and one by row
 * class, which share ownership of the same table objects. Each table passes from resource bytes
 * through decoding and parsing and enters the maps only after it has read without failure, so a
 * broken table is logged and the rest still load. The coroutine and the single-call loader run the
 * same steps in list order and differ only in yielding frames.
 */
#include "game/config/CfgMgr.h"

#include <exception>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/core/Reflection.h"
#include "game/config/CfgReader.h"

namespace game {

DB_REGISTER_COMPONENT(CfgMgr);

namespace {

struct CfgLoadItem {
  const CfgTableDesc* Table;
  std::string_view FileName;
};

// The tables to load, paired with their file names.
std::vector<CfgLoadItem> GatherCfgs() {
  // The items point into the static list behind CfgTables::All, so the pointers stay valid while
  // the coroutine is suspended between frames.
  std::vector<CfgLoadItem> items;
  for (const auto& d : CfgTables::All()) items.push_back({&d, d.CfgName});
  return items;
}

void ReportProgress(const CfgMgr::ProgressHandler& handler, size_t loaded, size_t total) {
  // Total is at least 1 here because the calls sit inside the loops over the items. Of 14 tables
  // the first call passes 1/14, about 0.07, and the last 1.0. Tables that failed to load count
  // too.
  if (handler) handler(static_cast<float>(loaded) / static_cast<float>(total));
}

}  // namespace

bool CfgMgr::Initialize() {
  _cachedCfgs.reserve(40);
  _cacheEntryCfgs.reserve(40);
  return true;
}

void CfgMgr::Uninitialize() { _cachedCfgs.clear(); }

eng::Routine CfgMgr::LoadAllCfgAsync(ProgressHandler progressHandler) {
  std::vector<CfgLoadItem> items = GatherCfgs();
  co_await eng::NextFrame();
  for (size_t i = 0; i < items.size(); ++i) {
    LoadCfg(*items[i].Table, items[i].FileName);
    ReportProgress(progressHandler, i + 1, items.size());
    co_await eng::NextFrame();
  }
}

void CfgMgr::LoadAllCfgSync(ProgressHandler progressHandler) {
  std::vector<CfgLoadItem> items = GatherCfgs();
  for (size_t i = 0; i < items.size(); ++i) {
    LoadCfg(*items[i].Table, items[i].FileName);
    ReportProgress(progressHandler, i + 1, items.size());
  }
}

void CfgMgr::LoadCfg(const CfgTableDesc& table, std::string_view fileName) {
  auto text = GetCfgResText(fileName, false);
  // A missing file has already been logged with its path; this check also catches one that decodes
  // to no text.
  if (!text || text->empty()) {
    eng::Log::Error("GetCfgResText Error Null Or Empty :" + std::string(fileName));
    return;
  }
  std::optional<std::string> failure;
  try {
    std::shared_ptr<CfgCategory<>> category = table.Create();
    failure = CfgReader::ReadTable(*text, *category);
    if (!failure) {
      _cachedCfgs[table.Category.Type] = category;
      _cacheEntryCfgs[category->EntryType().Type] = category;
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure) {
    eng::Log::Error("--------Load Config Error:" + std::string(table.Category.Name) + "-" + std::string(fileName));
    eng::Log::Error(*failure);
  }
}

std::optional<std::string> CfgMgr::GetCfgResText(std::string_view fileName, bool /*isAsync*/) {
  std::string path = S_CfgAssetResDir + "/" + std::string(fileName);
  auto bytes = eng::Resources::LoadBytes(path);
  if (!bytes) {
    eng::Log::Error("Load Cfg Asset Error, Config file not find : " + path);
    return std::nullopt;
  }
  return CfgReader::DecodeCfgBytes(*bytes);
}

}  // namespace game
