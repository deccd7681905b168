/*
 * ToString serialises through JsonFields, so a member missing there is missing from the text.
 */
#include "game/config/PveBossCfgCategory.h"

namespace game {

std::string PveBossCfgEntry::ToString() const { return eng::JsonWrite(*this); }

CfgClass PveBossCfgEntry::CategoryType() const { return CfgClass::Of<PveBossCfgCategory>(); }

}  // namespace game
