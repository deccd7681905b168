#include "game/config/BuffFactorCfgCategory.h"

namespace game {

CfgClass BuffFactorCfgEntry::CategoryType() const { return CfgClass::Of<BuffFactorCfgCategory>(); }

}  // namespace game
