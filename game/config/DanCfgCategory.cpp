/*
 * Defined here because the entry header cannot include its own category header.
 */
#include "game/config/DanCfgCategory.h"

namespace game {

std::string DanCfgEntry::ToString() const { return eng::JsonWrite(*this); }

CfgClass DanCfgEntry::CategoryType() const { return CfgClass::Of<DanCfgCategory>(); }

}  // namespace game
