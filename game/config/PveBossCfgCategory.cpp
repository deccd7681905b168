#include "game/config/PveBossCfgCategory.h"

namespace game {

CfgClass PveBossCfgEntry::CategoryType() const { return CfgClass::Of<PveBossCfgCategory>(); }

}  // namespace game
