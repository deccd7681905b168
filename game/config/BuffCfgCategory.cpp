/*
 * Defines the row methods here because CategoryType needs BuffCfgCategory, whose header includes
 * the row.
 */
#include "game/config/BuffCfgCategory.h"

namespace game {

std::string BuffCfgEntry::ToString() const { return eng::JsonWrite(*this); }

CfgClass BuffCfgEntry::CategoryType() const { return CfgClass::Of<BuffCfgCategory>(); }

}  // namespace game
