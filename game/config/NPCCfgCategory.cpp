/*
 * Includes the category, which in turn brings in the entry defined here.
 */
#include "game/config/NPCCfgCategory.h"

namespace game {

std::string NPCCfgEntry::ToString() const { return eng::JsonWrite(*this); }

CfgClass NPCCfgEntry::CategoryType() const { return CfgClass::Of<NPCCfgCategory>(); }

}  // namespace game
