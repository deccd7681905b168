#include "game/config/PveLevelCfgCategory.h"

namespace game {

CfgClass PveLevelCfgEntry::CategoryType() const { return CfgClass::Of<PveLevelCfgCategory>(); }

}  // namespace game
