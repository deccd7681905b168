#include "game/config/NPCCfgCategory.h"

namespace game {

CfgClass NPCCfgEntry::CategoryType() const { return CfgClass::Of<NPCCfgCategory>(); }

}  // namespace game
