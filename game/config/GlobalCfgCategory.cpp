/*
 * Kept out of the entry header, which GlobalCfgCategory.h itself includes, avoiding a cycle.
 */
#include "game/config/GlobalCfgCategory.h"

namespace game {

std::string GlobalCfgEntry::ToString() const { return eng::JsonWrite(*this); }

CfgClass GlobalCfgEntry::CategoryType() const { return CfgClass::Of<GlobalCfgCategory>(); }

}  // namespace game
