#include "game/config/GlobalCfgCategory.h"

namespace game {

CfgClass GlobalCfgEntry::CategoryType() const { return CfgClass::Of<GlobalCfgCategory>(); }

}  // namespace game
