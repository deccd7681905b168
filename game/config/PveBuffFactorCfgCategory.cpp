/*
 * CfgClass::Of names the category type, so this source includes the category header, not just the
 * entry's.
 */
#include "game/config/PveBuffFactorCfgCategory.h"

namespace game {

std::string PveBuffFactorCfgEntry::ToString() const { return eng::JsonWrite(*this); }

CfgClass PveBuffFactorCfgEntry::CategoryType() const { return CfgClass::Of<PveBuffFactorCfgCategory>(); }

}  // namespace game
