/*
 * Defines the level row's two overrides where its table class is included.
 */
#include "game/config/WeaponLvCfgCategory.h"

namespace game {

std::string WeaponLvCfgEntry::ToString() const { return eng::JsonWrite(*this); }

CfgClass WeaponLvCfgEntry::CategoryType() const { return CfgClass::Of<WeaponLvCfgCategory>(); }

}  // namespace game
