#pragma once
// The one record every fighter carries: the player's character, each duck,
// the boss and destructible units. It holds the attributes, knows the
// actor's parts (body, skin, weapon hook, agent, skill, HUD, audio), loads
// skins and weapons by resource path, and is the single entry through which
// damage lands (TakeHit).
//
// Companion components fill their slot when they are created: an agent sets
// AType and fills MasterAgent / NpcAgent / BossAgent / UnitAgent; ActorSkill,
// ActorHud and ActorAudio fill SkillCtr, HudCtr and AudioCtr.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "game/actors/ActorHit.h"
#include "game/actors/ActorType.h"

namespace eng {
class Animator;
class Rigidbody;
class Transform;
class TypeInfo;
}  // namespace eng

namespace game {

class ActorAgent;
class ActorRoot;
class ActorAudio;
class ActorHud;
class ActorSkill;
class BuffCfgEntry;
class TemplateLink;
class UnitAgent;

// Told after a hit has landed (hit points already lowered): what the
// presentation needs to make it felt.
// Lives for the raise only: keep none of it.
struct ActorHitLanded {
  ActorRoot* Target = nullptr;   // the struck actor, still alive in the world (maybe dying)
  int Damage = 0;                // what landed, after the agents
  bool IsCrit = false;
  bool IsKill = false;           // this hit started the target's death
  eng::Vec3 Point{0};            // where the hit shows
  eng::Vec3 Direction{0};        // blow direction on the ground plane, normalised (zero if none)
  ActorType AttakerType = ActorType::None;  // who struck (the sound's priority)
  std::string PanSound;          // the blow's ActorHit::PanSound
};

class ActorRoot : public eng::Component {
 public:
  using ActorHandler = std::function<void(ActorRoot*)>;

  ActorType AType = ActorType::None;
  int32_t PId = 0;
  std::string Name;
  int32_t CurHp = 1000;
  int32_t CurAtk = 100;
  int32_t CurLv = 1;
  int32_t CurSkinId = 1;
  int32_t MaxHp = 1000;
  int32_t TurnSpeed = 0;     // degrees per frame (player) or 1/10000 degree (ducks, boss)
  int32_t MoveSpeed = 0;     // 1/10000 unit per movement step
  float PunchForceXZ = 400;
  float PunchForceY = 100;
  int32_t AttackSpeed = 10000;
  int32_t AttackInterval = 0;  // 1/10000 s
  float CurAttackDis = 1;
  float SkinScaleFactor = 1;
  float CurAtkFactor = 1;
  int32_t SuckBloodV1 = 0;
  int32_t SuckBloodV2 = 0;
  int32_t CritV1 = 0;
  int32_t CritV2 = 0;
  eng::Ref<eng::Transform> RootTf;
  eng::Ref<eng::Rigidbody> RootRb;
  eng::Ref<eng::Animator> SkinAC;
  eng::Ref<TemplateLink> SkinLink;
  eng::Ref<ActorAgent> MasterAgent;
  eng::Ref<ActorAgent> NpcAgent;
  eng::Ref<ActorAgent> BossAgent;
  eng::Ref<game::UnitAgent> UnitAgent;
  eng::Ref<ActorSkill> SkillCtr;
  eng::Ref<ActorHud> HudCtr;
  eng::Ref<ActorAudio> AudioCtr;
  bool IsDying = false;
  ActorHandler DieHandler;      // the death sequence has finished
  ActorHandler WillDieHandler;  // a duck begins to die (once)
  eng::Ref<eng::Transform> CurWeaponHookTf;
  eng::Ref<eng::GameObject> _curSkinGo;
  eng::Ref<eng::GameObject> _curWeaponGo;
  int32_t CurWeaponId = 0;
  int32_t CurWeaponLv = 1;

  static void Reflect(eng::TypeInfo& t);
  ~ActorRoot() override;
  void Awake() override;
  void OnDestroy() override;

  // Every actor that has woken and is not destroyed, in waking order (a
  // copy made later comes later): who is in the fight, without walking the
  // world's objects. Includes inactive ones; callers check.
  static const std::vector<ActorRoot*>& Awoken();

  void Born(const std::string& name);
  // The one way damage lands; true when damage was taken.
  bool TakeHit(const ActorHit& hit);
  void ForceDie();
  void RefreshHpProgress();
  void OnHealHp(int vv);
  // This actor's attack hit someone: the life-steal roll.
  void OnHitOther();
  void RecvBuff(const BuffCfgEntry* entry, int mult);
  void SwitchSkin(int actorId, bool isNPC, int skinId);
  void SwitchWeapon(int wId, int wLv);
  void SwitchWeaponByWIdAndLvId(int cfgId);
  void OnDied();
  void OnPause() {}
  void OnGoOn() {}

  eng::Vec3 Position() const;
  eng::Vec3 Forward() const;

  // Every accepted hit, on the frame its damage lands (numbers, hit feel, sounds, stats).
  static eng::Event<const ActorHitLanded&>& HitLandedEvent();
  // A life-steal roll that healed: the actor and the hit points it gained.
  static eng::Event<ActorRoot*, int>& LifeStolenEvent();

 private:
  void EnterDyingStates();
  // What the current weapon's level row added to CurAtk, removed again on
  // the next switch.
  int32_t _appliedWeaponAtk = 0;
  bool _weaponAttrApplied = false;
  bool _listed = false;  // in Awoken()
  void Unlist();
};

}  // namespace game
