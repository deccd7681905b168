#include "game/config/DanCfgCategory.h"

namespace game {

CfgClass DanCfgEntry::CategoryType() const { return CfgClass::Of<DanCfgCategory>(); }

}  // namespace game
