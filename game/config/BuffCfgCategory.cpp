#include "game/config/BuffCfgCategory.h"

namespace game {

CfgClass BuffCfgEntry::CategoryType() const { return CfgClass::Of<BuffCfgCategory>(); }

}  // namespace game
