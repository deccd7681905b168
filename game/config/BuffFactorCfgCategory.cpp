/*
 * Defines the row methods here because CategoryType needs BuffFactorCfgCategory, whose header
 * includes the row.
 */
#include "game/config/BuffFactorCfgCategory.h"

namespace game {

std::string BuffFactorCfgEntry::ToString() const { return eng::JsonWrite(*this); }

CfgClass BuffFactorCfgEntry::CategoryType() const { return CfgClass::Of<BuffFactorCfgCategory>(); }

}  // namespace game
