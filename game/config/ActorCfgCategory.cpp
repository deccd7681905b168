/*
 * Defines the row methods here because CategoryType needs ActorCfgCategory, whose header includes
 * the row.
 */
#include "game/config/ActorCfgCategory.h"

namespace game {

std::string ActorCfgEntry::ToString() const { return eng::JsonWrite(*this); }

CfgClass ActorCfgEntry::CategoryType() const { return CfgClass::Of<ActorCfgCategory>(); }

}  // namespace game
