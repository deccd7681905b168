/*
 * Makes a duck from the NPC template and fills its ActorRoot with the id, skin, scaled attributes
 * and weapon before handing it back, or destroys the instance and answers null when that component
 * is missing.
 */
#include "game/modes/common/DuckSpawn.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "game/actors/ActorRoot.h"
#include "game/config/NPCCfgEntry.h"
#include "game/modes/common/FightActors.h"

namespace game {

ActorRoot* DuckSpawn::Create(const char* owner, const NPCCfgEntry& row, int npcCfgId, int weaponCode, int spawnIdx,
                             eng::Vec3 pos, float f) {
  eng::GameObject* go = eng::Resources::Instantiate(C_NpcTemplatePath, nullptr, pos, eng::Quat(1, 0, 0, 0));
  ActorRoot* npc = go ? go->GetComponent<ActorRoot>() : nullptr;
  if (!npc) {
    eng::Log::Error(std::string(owner) + ": the template " + C_NpcTemplatePath + " has no ActorRoot");
    if (go) eng::World::Destroy(go);
    return nullptr;
  }
  // HitOther looks ducks up by this id after testing the player's, so it must differ from the
  // player's PId (actorId * 1000 + level).
  npc->PId = spawnIdx;
  // Integer division drops the last three digits: 12003 gives skin group 12.
  npc->SwitchSkin(npcCfgId / 1000, true, 1);
  npc->CurAtk = FightActors::ScaleAttr(f, row.Atk);
  npc->MaxHp = npc->CurHp = FightActors::ScaleAttr(f, row.MaxHp);
  npc->MoveSpeed = FightActors::ScaleAttr(f, row.MoveSpeed);
  npc->TurnSpeed = FightActors::ScaleAttr(f, row.TurnSpeed);
  npc->AttackSpeed = FightActors::ScaleAttr(f, row.AttackSpeed);
  npc->SwitchWeaponByWIdAndLvId(weaponCode);
  return npc;
}

}  // namespace game
