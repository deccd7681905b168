#include "game/config/WeaponCfgCategory.h"

namespace game {

CfgClass WeaponCfgEntry::CategoryType() const { return CfgClass::Of<WeaponCfgCategory>(); }

}  // namespace game
