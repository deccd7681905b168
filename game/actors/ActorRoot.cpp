/*
 * Keeps an actor's fight record: hit points, attack, skin, weapon and the values buffs change. A
 * blow enters through TakeHit, where the attached agents may alter the damage before it reaches
 * CurHp, the HUD bar and the shared hit event; a killing blow then moves the agents into their
 * dying states. A skin supplies the hook and animator that a weapon attaches to, so changing skin
 * equips the current weapon again. Weapon attack is added into CurAtk alongside buffs, and the
 * amount added is remembered so that the next switch can take out just that part. Awake and Unlist
 * maintain a process-wide list of actors.
 */
#include "game/actors/ActorRoot.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/ActorHud.h"
#include "game/actors/ActorSkill.h"
#include "game/actors/SkillCfg.h"
#include "game/actors/TemplateLink.h"
#include "game/actors/UnitAgent.h"
#include "game/actors/WeaponType.h"
#include "game/config/BuffCfgEntry.h"
#include "game/config/CfgMgr.h"
#include "game/config/WeaponCfgCategory.h"
#include "game/config/WeaponLvCfgCategory.h"
#include "game/ui/EffectService.h"

namespace game {

DB_REGISTER_COMPONENT(ActorRoot);

void ActorRoot::Reflect(eng::TypeInfo& t) {
  t.Field("AType", &ActorRoot::AType)
      .Field("PId", &ActorRoot::PId)
      .Field("Name", &ActorRoot::Name)
      .Field("CurHp", &ActorRoot::CurHp)
      .Field("CurAtk", &ActorRoot::CurAtk)
      .Field("CurLv", &ActorRoot::CurLv)
      .Field("CurSkinId", &ActorRoot::CurSkinId)
      .Field("MaxHp", &ActorRoot::MaxHp)
      .Field("TurnSpeed", &ActorRoot::TurnSpeed)
      .Field("MoveSpeed", &ActorRoot::MoveSpeed)
      .Field("PunchForceXZ", &ActorRoot::PunchForceXZ)
      .Field("PunchForceY", &ActorRoot::PunchForceY)
      .Field("AttackSpeed", &ActorRoot::AttackSpeed)
      .Field("AttackInterval", &ActorRoot::AttackInterval)
      .Field("CurAttackDis", &ActorRoot::CurAttackDis)
      .Field("SkinScaleFactor", &ActorRoot::SkinScaleFactor)
      .Field("CurAtkFactor", &ActorRoot::CurAtkFactor)
      .Field("SuckBloodV1", &ActorRoot::SuckBloodV1)
      .Field("SuckBloodV2", &ActorRoot::SuckBloodV2)
      .Field("CritV1", &ActorRoot::CritV1)
      .Field("CritV2", &ActorRoot::CritV2)
      .Field("CurWeaponId", &ActorRoot::CurWeaponId)
      .Field("CurWeaponLv", &ActorRoot::CurWeaponLv);
}

// One event serves every actor, so a listener tells them apart by the Target in the payload. The
// function-local static is built on first call, which lets other static initialisers subscribe
// without depending on link order.
eng::Event<const ActorHitLanded&>& ActorRoot::HitLandedEvent() {
  static eng::Event<const ActorHitLanded&> e;
  return e;
}

eng::Event<ActorRoot*, int>& ActorRoot::LifeStolenEvent() {
  static eng::Event<ActorRoot*, int> e;
  return e;
}

namespace {
std::vector<ActorRoot*>& AwokenList() {
  // Never freed: actors still in the world when the process ends leave it
  // from the world's own static teardown, after this list would be gone.
  static auto* list = new std::vector<ActorRoot*>();
  return *list;
}
}  // namespace

// This is the live list, not a copy: an actor that awakes or is destroyed during a loop over it
// changes the vector and invalidates the loop's iterators.
const std::vector<ActorRoot*>& ActorRoot::Awoken() { return AwokenList(); }

// Runs from both OnDestroy and the destructor; _listed makes the second call do nothing, and also
// covers an actor that never awoke.
void ActorRoot::Unlist() {
  if (!_listed) return;
  auto& l = AwokenList();
  if (auto it = std::find(l.begin(), l.end(), this); it != l.end()) l.erase(it);
  _listed = false;
}

ActorRoot::~ActorRoot() { Unlist(); }

void ActorRoot::Awake() {
  RootTf = eng::Ref<eng::Transform>(GetTransform());
  RootRb = eng::Ref<eng::Rigidbody>(GetComponent<eng::Rigidbody>());
  if (!_listed) {
    AwokenList().push_back(this);
    _listed = true;
  }
}

void ActorRoot::OnDestroy() { Unlist(); }

eng::Vec3 ActorRoot::Position() const { return GetTransform()->Position(); }
eng::Vec3 ActorRoot::Forward() const { return GetTransform()->Forward(); }

void ActorRoot::Born(const std::string& name) {
  Name = name;
  if (auto* a = MasterAgent.Get()) a->OnBorn(name);
  if (auto* a = NpcAgent.Get()) a->OnBorn(name);
}

// Returns true only when damage landed. A dying actor refuses further blows, so one death is
// processed once here.
bool ActorRoot::TakeHit(const ActorHit& hit) {
  if (IsDying) return false;
  int d = hit.Damage;
  // The agents run in turn on the same d, each seeing what the previous one left of it. If the
  // result is zero or less, hit points stay as they were and no event is raised.
  if (auto* u = UnitAgent.Get()) u->OnTakeHit(hit, d);
  if (auto* a = MasterAgent.Get()) a->OnTakeHit(hit, d);
  if (auto* a = NpcAgent.Get()) a->OnTakeHit(hit, d);
  if (auto* a = BossAgent.Get()) a->OnTakeHit(hit, d);
  if (d <= 0) return false;

  CurHp -= d;
  RefreshHpProgress();

  bool kills = CurHp <= 0;
  // Set before the event goes out, so a listener that strikes this actor again is refused at the
  // top of TakeHit instead of killing it twice. CurHp may stay negative: 5 points less a blow of 8
  // leaves -3.
  if (kills) IsDying = true;

  ActorHitLanded landed;
  landed.Target = this;
  landed.Damage = d;
  landed.IsCrit = hit.IsCrit;
  landed.IsKill = kills;
  landed.Point = hit.Point;
  eng::Vec3 flat(hit.Impulse.x, 0, hit.Impulse.z);
  // A purely vertical or zero impulse has no ground direction, and normalising it would divide by
  // zero; Direction then keeps its default.
  if (!eng::math::IsZero(flat)) landed.Direction = glm::normalize(flat);
  landed.AttakerType = hit.AttakerType;
  landed.PanSound = hit.PanSound;
  HitLandedEvent().Invoke(landed);

  if (kills) {
    EnterDyingStates();
    if (auto* u = UnitAgent.Get()) u->OnWillDie();
  }
  return true;
}

void ActorRoot::EnterDyingStates() {
  if (auto* a = BossAgent.Get()) a->EnterDying();
  if (auto* a = NpcAgent.Get()) a->EnterDying();
  if (auto* a = MasterAgent.Get()) a->EnterDying();
}

// Death without a blow: HitLandedEvent is not raised and the unit agent's OnWillDie is not called,
// unlike a kill in TakeHit.
void ActorRoot::ForceDie() {
  CurHp = 0;
  IsDying = true;
  EnterDyingStates();
}

void ActorRoot::RefreshHpProgress() {
  // The casts keep the fraction: 30 of 120 gives 0.25, where integer division would give 0. A
  // maximum of zero shows an empty bar.
  if (ActorHud* hud = HudCtr.Get())
    hud->SyncHpProgress(MaxHp > 0 ? static_cast<float>(CurHp) / static_cast<float>(MaxHp) : 0.f);
}

void ActorRoot::OnHealHp(int vv) {
  CurHp = std::min(MaxHp, CurHp + vv);
  RefreshHpProgress();
}

void ActorRoot::OnHitOther() {
  // The zero test matters because a roll of 0 would otherwise pass the comparison below and heal
  // an actor without this ability.
  if (IsDying || SuckBloodV1 == 0) return;
  int r = eng::Random::Range(0, 10000);
  if (r > SuckBloodV1) return;
  eng::Vec3 pos = Position();
  if (auto* fx = EffectService::Instance()) fx->PlayFX("FX_SuckBlood", pos, 2, 1);
  // SuckBloodV2 is in ten-thousandths of MaxHp, truncated: 500 with a maximum of 200 heals 10. The
  // event below carries this amount even when the cap at MaxHp absorbed part of it.
  int heal = static_cast<int>(static_cast<float>(SuckBloodV2) / 10000.f * static_cast<float>(MaxHp));
  CurHp = std::min(MaxHp, CurHp + heal);
  RefreshHpProgress();
  LifeStolenEvent().Invoke(this, heal);
}

void ActorRoot::RecvBuff(const BuffCfgEntry* entry, int mult) {
  if (!entry) return;
  const int v = entry->BIntValue;
  const int mv = mult * v;
  switch (entry->BType) {
    case BuffType::AddAtk: CurAtk += mv; break;
    case BuffType::AddMoveSpeed: MoveSpeed += mv; break;
    // Both values move together, so the missing points stay the same: 40 of 100 with +20 becomes
    // 60 of 120.
    case BuffType::AddMaxHp:
      CurHp += mv;
      MaxHp += mv;
      CurHp = std::min(CurHp, MaxHp);
      break;
    case BuffType::HealHp: {
      // Ten-thousandths of MaxHp again, but rounded to nearest rather than truncated; under the
      // default rounding mode a half goes to the even number, so 2500 of 130 is 32.5 and heals 32.
      float h = static_cast<float>(mv) / 10000.f * static_cast<float>(MaxHp);
      CurHp = std::min(MaxHp, CurHp + static_cast<int>(std::nearbyint(h)));
      RefreshHpProgress();
      break;
    }
    case BuffType::AddAttackSpeed: AttackSpeed += mv; break;
    case BuffType::GotCoin: break;  // the mode controller keeps the coin tally
    case BuffType::SuckBlood:
      // The chance accumulates over buffs, while the strength is replaced by the latest one and is
      // not scaled by mult. Crit below works the same way.
      SuckBloodV1 += mv;
      SuckBloodV2 = entry->BIntValue2;
      break;
    case BuffType::Crit:
      CritV1 += mv;
      CritV2 = entry->BIntValue2;
      break;
    default: break;
  }
}

void ActorRoot::SwitchSkin(int actorId, bool isNPC, int skinId) {
  if (auto* old = _curSkinGo.Get()) eng::World::Destroy(old);
  _curSkinGo.Reset();
  std::string path;
  if (isNPC) {
    path = "NPCs/N" + std::to_string(actorId);
  } else {
    path = "Actors/P" + std::to_string(actorId) + "_" + std::to_string(skinId);
    CurSkinId = skinId;
  }
  if (!eng::Resources::LoadTemplate(path)) {
    eng::Log::Error("加载角色皮肤错误" + std::to_string(actorId) + (isNPC ? "True" : "False"));
    return;
  }
  eng::GameObject* skin = eng::Resources::Instantiate(path, GetTransform());
  if (!skin) return;
  SkinScaleFactor = isNPC ? 0.75f : 1.f;
  eng::Transform* st = skin->GetTransform();
  st->SetLocalPosition(eng::Vec3(0));
  st->SetLocalRotation(eng::Quat(1, 0, 0, 0));
  st->SetLocalScale(eng::Vec3(SkinScaleFactor));
  _curSkinGo = eng::Ref<eng::GameObject>(skin);
  if (auto* link = skin->GetComponent<TemplateLink>()) {
    CurWeaponHookTf = link->WeaponHookTfRight;
    SkinAC = link->BindedAC;
    SkinLink = eng::Ref<TemplateLink>(link);
  }
  // Must follow the link block above: the weapon hangs from the new skin's hook and sets the
  // controller on its animator.
  if (CurWeaponId != 0) SwitchWeapon(CurWeaponId, CurWeaponLv);
}

void ActorRoot::SwitchWeapon(int wId, int wLv) {
  if (auto* rb = RootRb.Get()) rb->SetVelocity(eng::Vec3(0));
  auto* cfg = CfgMgr::Instance();
  // Remove what the previous weapon added, exactly: a missing template or a
  // level 0 must not leave attack behind across switches.
  if (auto* old = _curWeaponGo.Get()) eng::World::Destroy(old);
  _curWeaponGo.Reset();
  // A flag rather than a test for a nonzero amount, since a weapon adding 0 attack may still have
  // changed CurAtkFactor.
  if (_weaponAttrApplied) {
    CurAtk -= _appliedWeaponAtk;
    CurAtkFactor = 1;
    _appliedWeaponAtk = 0;
    _weaponAttrApplied = false;
  }

  const std::string weaponPath = "Weapons/" + std::to_string(wId);
  if (eng::Resources::LoadTemplate(weaponPath)) {
    if (eng::GameObject* w = eng::Resources::Instantiate(weaponPath, CurWeaponHookTf ? CurWeaponHookTf.Get() : GetTransform())) {
      eng::Transform* wt = w->GetTransform();
      wt->SetLocalPosition(eng::Vec3(0));
      wt->SetLocalScale(eng::Vec3(1));
      wt->SetLocalRotation(eng::Quat(1, 0, 0, 0));
      _curWeaponGo = eng::Ref<eng::GameObject>(w);
      CurWeaponId = wId;
      CurWeaponLv = wLv;
    }
  }
  const int family = WeaponFamily(wId);
  if (auto* ac = SkinAC.Get()) ac->SetController("Weapons/AC_" + std::to_string(family));

  // Level rows are keyed weapon x 1000 + level, with level 0 read as 1: weapon 701 at level 0
  // looks up 701001.
  const int64_t lvId = static_cast<int64_t>(wLv == 0 ? 1 : wLv) + static_cast<int64_t>(wId) * 1000;
  const WeaponLvCfgEntry* lv = cfg ? cfg->GetEntry<WeaponLvCfgEntry>(lvId) : nullptr;
  const WeaponCfgEntry* wc = cfg ? cfg->GetEntry<WeaponCfgEntry>(wId) : nullptr;
  if (!lv) {
    eng::Log::Error("获取武器等级配置错误" + std::to_string(lvId));
  } else {
    CurAtk += lv->Atk;
    _appliedWeaponAtk = lv->Atk;
    _weaponAttrApplied = true;
    const float atkFactor = wc ? wc->AtkFactor : 1.f;
    if (AType == ActorType::Master) {
      CurAttackDis = lv->AttackDis;
      PunchForceXZ = lv->PunchXZForce;
      PunchForceY = lv->PunchYForce;
      AttackInterval = lv->AttackInterval;
      CurAtkFactor = atkFactor;
    } else {
      // Actors other than the Master strike from one unit closer, but not below 0.8: a reach of 3
      // becomes 2, and 1.5 becomes 0.8. A reach of 1 or less is kept, which also ensures the
      // clamp's upper bound exceeds its lower one.
      CurAttackDis = lv->AttackDis <= 1 ? lv->AttackDis : std::clamp(lv->AttackDis - 1, 0.8f, lv->AttackDis);
      if (AType == ActorType::NPC) {
        const float fx = wc ? wc->NPCForceXZFactor : 1.f;
        const float fy = wc ? wc->NPCForceYFactor : 1.f;
        PunchForceXZ = std::nearbyint(lv->PunchXZForce * fx);
        PunchForceY = std::nearbyint(lv->PunchYForce * fy);
        CurAtkFactor = 1;
        AttackInterval = lv->AttackInterval;
      } else {
        PunchForceXZ = lv->PunchXZForce;
        PunchForceY = lv->PunchYForce;
        AttackInterval = lv->AttackInterval;
        CurAtkFactor = atkFactor;
      }
    }
  }
  if (auto* skill = SkillCtr.Get())
    if (SkillCfg* table = SkillCfg::Cfg()) skill->AttackSkillInfo = table->GetSkillInfoByWType(family);
}

// Splits the same key that SwitchWeapon builds: 701003 is weapon 701 at level 3.
void ActorRoot::SwitchWeaponByWIdAndLvId(int cfgId) { SwitchWeapon(cfgId / 1000, cfgId % 1000); }

void ActorRoot::OnDied() { eng::World::Destroy(GetGameObject()); }

}  // namespace game
