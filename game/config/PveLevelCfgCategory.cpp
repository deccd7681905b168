/*
 * Links the row to PveLevelCfgCategory, keeping it apart from the similarly shaped LevelCfg row.
 */
#include "game/config/PveLevelCfgCategory.h"

namespace game {

std::string PveLevelCfgEntry::ToString() const { return eng::JsonWrite(*this); }

CfgClass PveLevelCfgEntry::CategoryType() const { return CfgClass::Of<PveLevelCfgCategory>(); }

}  // namespace game
