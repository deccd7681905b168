/*
 * The row type is only a base-class interface until these two overrides are defined.
 */
#include "game/config/PveCfgCategory.h"

namespace game {

std::string PveCfgEntry::ToString() const { return eng::JsonWrite(*this); }

CfgClass PveCfgEntry::CategoryType() const { return CfgClass::Of<PveCfgCategory>(); }

}  // namespace game
