/*
 * Defines the weapon row's two overrides where the table class they refer to is included.
 */
#include "game/config/WeaponCfgCategory.h"

namespace game {

std::string WeaponCfgEntry::ToString() const { return eng::JsonWrite(*this); }

CfgClass WeaponCfgEntry::CategoryType() const { return CfgClass::Of<WeaponCfgCategory>(); }

}  // namespace game
