#include "game/config/SkinCfgCategory.h"

namespace game {

CfgClass SkinCfgEntry::CategoryType() const { return CfgClass::Of<SkinCfgCategory>(); }

}  // namespace game
