/*
 * Turns a chapter and level into a factor row and draws the offer from one kind table, which keeps
 * its state between calls until ResetTypeTable.
 */
#include "game/actors/PveBuffCfgUtil.h"

#include "game/actors/BuffTypeTable.h"
#include "game/actors/ModeController.h"
#include "game/config/CfgMgr.h"
#include "game/config/PveBuffFactorCfgCategory.h"

namespace game {

namespace {
// The chapter mode's kind table, built on its first offer.
BuffTypeTable S_typeTable;
}  // namespace

std::vector<BuffCfgEntry> PveBuffCfgUtil::GetRandomBuffItem(int pveId, int levelId) {
  CfgMgr* mgr = CfgMgr::GetInstance();
  if (!mgr) return {};
  ModeController* mode = ModeController::Chapter();
  // Chapter 3, level 2 reads row 3 * 1000 + 2 - 1 = 3001.
  int64_t row = static_cast<int64_t>(pveId) * 1000 + levelId - 1;
  return S_typeTable.Offer(mgr->GetEntry<PveBuffFactorCfgEntry>(row), mode ? mode->Master() : nullptr);
}

void PveBuffCfgUtil::ResetTypeTable() { S_typeTable.Reset(); }

}  // namespace game
