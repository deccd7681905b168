/*
 * Text and table lookup for a skin row, defined where both types are complete.
 */
#include "game/config/SkinCfgCategory.h"

namespace game {

std::string SkinCfgEntry::ToString() const { return eng::JsonWrite(*this); }

CfgClass SkinCfgEntry::CategoryType() const { return CfgClass::Of<SkinCfgCategory>(); }

}  // namespace game
