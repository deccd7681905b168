/*
 * Each getter looks up its row through the shared Row helper and reads one column, so callers need
 * no null check except for arrays.
 */
#include "game/config/GlobalCfgUtil.h"

#include "game/config/CfgMgr.h"
#include "game/config/GlobalCfgCategory.h"

namespace game {

namespace {

// Gives null both when no manager exists and when the id has no row.
const GlobalCfgEntry* Row(GlobalCfgId id) {
  CfgMgr* mgr = CfgMgr::GetInstance();
  return mgr ? mgr->GetEntry<GlobalCfgEntry>(static_cast<int64_t>(id)) : nullptr;
}

}  // namespace

int GlobalCfgUtil::GetIntValue(GlobalCfgId id) {
  const auto* row = Row(id);
  return row ? row->IntValue : 0;
}

float GlobalCfgUtil::GetFloatValue(GlobalCfgId id) {
  const auto* row = Row(id);
  return row ? row->FloatValue : 0.f;
}

std::string GlobalCfgUtil::GetStrValue(GlobalCfgId id) {
  const auto* row = Row(id);
  return row ? row->StrValue : std::string();
}

// Points into the row itself, so it must not outlive the loaded table.
const std::vector<int>* GlobalCfgUtil::GetIntArray(GlobalCfgId id) {
  const auto* row = Row(id);
  return row ? &row->IntArray : nullptr;
}

}  // namespace game
