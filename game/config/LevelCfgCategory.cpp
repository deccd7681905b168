/*
 * Both bodies sit here since CategoryType needs the complete category type.
 */
#include "game/config/LevelCfgCategory.h"

namespace game {

std::string LevelCfgEntry::ToString() const { return eng::JsonWrite(*this); }

CfgClass LevelCfgEntry::CategoryType() const { return CfgClass::Of<LevelCfgCategory>(); }

}  // namespace game
