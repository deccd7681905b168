#include "game/config/LevelCfgCategory.h"

namespace game {

CfgClass LevelCfgEntry::CategoryType() const { return CfgClass::Of<LevelCfgCategory>(); }

}  // namespace game
