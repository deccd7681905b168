#include "game/actors/PveBuffCfgUtil.h"

#include "game/actors/BuffTypeTable.h"
#include "game/config/BuffCfgCategory.h"
#include "game/config/PveBuffFactorCfgCategory.h"
#include "game/config/CfgMgr.h"

namespace game {

namespace {
// The chapter mode's kind table, built on its first offer.
BuffTypeTable S_typeTable;
}  // namespace

std::vector<BuffCfgEntry> PveBuffCfgUtil::GetRandomBuffItem(int pveId, int levelId) {
  CfgMgr* mgr = CfgMgr::GetInstance();
  if (!mgr) return {};
  const PveBuffFactorCfgEntry* factor = mgr->GetEntry<PveBuffFactorCfgEntry>(static_cast<int64_t>(pveId) * 1000 + levelId - 1);
  if (!factor) return {};
  if (!S_typeTable.IsBuilt())
    if (const auto* table = mgr->GetCategory<BuffCfgCategory>()) S_typeTable.Build(*table);
  std::vector<BuffType> excluded;
  return S_typeTable.Draw(excluded, *factor);
}

void PveBuffCfgUtil::ResetTypeTable() { S_typeTable.Reset(); }

}  // namespace game
