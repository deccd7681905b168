#pragma once
// The fight rules the chapter and the endless controllers share: pausing and
// resuming a fighter's agent, the stick hand-over, attribute scaling, the
// player's character row, the buffs re-applied from a run cache, the revive
// itself and a chosen buff's effect.
#include <vector>

#include "engine/core/MathTypes.h"
#include "game/actors/ActorRoot.h"
#include "game/config/BuffCfgEntry.h"
#include "game/persistence/BuffSelInfo.h"

namespace eng {
class VirtualCamera;
}

namespace game {

class FightActors {
 public:
  static constexpr const char* C_ActorLvErrorLog = "角色等级数值配置错误！";

  // Every agent slot of the actor (none: nothing happens).
  static void Pause(ActorRoot* a);
  static void GoOn(ActorRoot* a);
  // Through the rigid body when it has one, so physics does not pull it back.
  static void MoveTo(ActorRoot* a, eng::Vec3 p);
  // The player's state machine back to standing.
  static void SwitchToIdle(ActorRoot* master);

  // The input service's direction on the ground plane, normalised, or zero.
  static eng::Vec3 JoystickDir();
  static void HandJoystick(ActorRoot* master, eng::Vec3 dir);

  // f x value to the nearest integer, halves to even.
  static int ScaleAttr(float f, int value);

  // Ducks a wave row declares: the counts of its groups that name a duck.
  template <class Row>
  static int CountDucks(const Row& row) {
    int n = 0;
    if (row.NPC1Id != 0) n += row.NPC1Cnt;
    if (row.NPC2Id != 0) n += row.NPC2Cnt;
    if (row.NPC3Id != 0) n += row.NPC3Cnt;
    if (row.NPC4Id != 0) n += row.NPC4Cnt;
    return n;
  }

  // The ActorCfg row actorId x 1000 + level onto the player (hit points only
  // with setHp). A missing row is logged and leaves the defaults; false then.
  static bool ApplyActorRow(ActorRoot* master, int actorId, int level, bool setHp);
  // Faces the player into the arena, sets its death handler and borns it.
  static void EquipAndBorn(ActorRoot* master, int weaponId, int weaponLv, ActorRoot::ActorHandler dieHandler,
                           const std::string& name);
  // The cached choices again, in order; coin buffs were paid already.
  static void ReapplyBuffs(ActorRoot* master, const std::vector<BuffSelInfo>& chosen);
  // A chosen buff: coins into extCoins, anything else onto the player.
  static void ApplyBuff(ActorRoot* master, const BuffCfgEntry& row, int mult, int& extCoins);
  // Up again with the revive share of the maximum (at least 1 point), on,
  // still, with its effect and sound. A player that fell into the water
  // (below standPoint) stands up again at standPoint: left down there it
  // could neither reach a duck nor be reached, and the fight would never end.
  static void Revive(ActorRoot* master, ActorRoot::ActorHandler dieHandler, eng::Vec3 standPoint);
  // The walking camera on and the standing one off (toMove), or back.
  static void SwitchCamera(eng::VirtualCamera* idle, eng::VirtualCamera* move, bool toMove);
  // One more battle in the profile, saved at once: the count decides the
  // first-battle guides and where the next launch starts.
  static void CountBattle();
};

}  // namespace game
