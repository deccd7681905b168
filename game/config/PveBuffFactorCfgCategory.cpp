#include "game/config/PveBuffFactorCfgCategory.h"

namespace game {

CfgClass PveBuffFactorCfgEntry::CategoryType() const { return CfgClass::Of<PveBuffFactorCfgCategory>(); }

}  // namespace game
