#include "game/config/ActorCfgCategory.h"

namespace game {

CfgClass ActorCfgEntry::CategoryType() const { return CfgClass::Of<ActorCfgCategory>(); }

}  // namespace game
