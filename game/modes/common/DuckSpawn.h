#pragma once
// One duck of a wave, made the same way in both fights: the duck template
// at the mode's chosen place, the skin group of its NPCCfg row, the row's
// attributes scaled by the wave's factor, and its weapon. Where it stands
// and who hears its death stay with the mode.
#include "engine/core/MathTypes.h"

namespace game {

class ActorRoot;
class NPCCfgEntry;

class DuckSpawn {
 public:
  static constexpr const char* C_NpcTemplatePath = "NPCS/NPC";

  // None, logged under owner, when the template carries no ActorRoot.
  static ActorRoot* Create(const char* owner, const NPCCfgEntry& row, int npcCfgId, int weaponCode, int spawnIdx,
                           eng::Vec3 pos, float attrFactor);
};

}  // namespace game
