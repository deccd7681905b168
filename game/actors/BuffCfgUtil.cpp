#include "game/actors/BuffCfgUtil.h"

#include "game/actors/BuffTypeTable.h"
#include "game/config/BuffCfgCategory.h"
#include "game/config/BuffFactorCfgCategory.h"
#include "game/config/CfgMgr.h"

namespace game {

namespace {
// The endless mode's kind table, built on its first offer.
BuffTypeTable S_typeTable;
}  // namespace

std::vector<BuffCfgEntry> BuffCfgUtil::GetRandomBuffItem(int levelId) {
  CfgMgr* mgr = CfgMgr::GetInstance();
  if (!mgr) return {};
  const BuffFactorCfgEntry* factor = mgr->GetEntry<BuffFactorCfgEntry>(levelId - 1);
  if (!factor) return {};
  if (!S_typeTable.IsBuilt())
    if (const auto* table = mgr->GetCategory<BuffCfgCategory>()) S_typeTable.Build(*table);
  std::vector<BuffType> excluded;
  return S_typeTable.Draw(excluded, *factor);
}

void BuffCfgUtil::ResetTypeTable() { S_typeTable.Reset(); }

}  // namespace game
