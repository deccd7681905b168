#include "game/actors/BuffCfgUtil.h"

#include "game/actors/BuffTypeTable.h"
#include "game/actors/ModeController.h"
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
  ModeController* mode = ModeController::Current();
  return S_typeTable.Offer(mgr->GetEntry<BuffFactorCfgEntry>(levelId - 1), mode ? mode->Master() : nullptr);
}

void BuffCfgUtil::ResetTypeTable() { S_typeTable.Reset(); }

}  // namespace game
