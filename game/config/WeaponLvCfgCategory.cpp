#include "game/config/WeaponLvCfgCategory.h"

namespace game {

CfgClass WeaponLvCfgEntry::CategoryType() const { return CfgClass::Of<WeaponLvCfgCategory>(); }

}  // namespace game
