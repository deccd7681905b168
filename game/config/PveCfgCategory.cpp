#include "game/config/PveCfgCategory.h"

namespace game {

CfgClass PveCfgEntry::CategoryType() const { return CfgClass::Of<PveCfgCategory>(); }

}  // namespace game
