/*
 * Drives one actor at a time through its life (birth, skin and weapon switches, blows, buffs,
 * healing, death) and checks its public fields after each call. The fixture builds the actors; its
 * recording agent counts and orders the callbacks, and its digit counts show which numbers reached
 * the HUD. A blow enters through TakeHit, which goes on to the agents, the HP, the digits and the
 * hit event, so most hit tests look at several of these at once. Weapon expectations are worked
 * out from the config rows rather than written as constants, except for the attack reaches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/TemplateLink.h"
#include "game/config/BuffCfgEntry.h"
#include "game/config/CfgMgr.h"
#include "game/config/WeaponCfgCategory.h"
#include "game/config/WeaponLvCfgCategory.h"
#include "game/actors/ActorFixture.h"

namespace {

using actortest::RecordingAgent;
using game::ActorRoot;
using game::ActorType;
using Kind = game::HudService::DigitKind;

class ActorRootTest : public actortest::ActorTest {
 protected:
  // Strikes the actor at its own position along +x and passes on TakeHit's result: true when the
  // blow landed, false when it was refused or came to nothing.
  bool Hit(ActorRoot* a, int damage, bool crit = false) {
    return a->TakeHit({a->Position(), {1, 0, 0}, 300, 50, damage, crit, "behit2", ActorType::Master});
  }
  const game::WeaponLvCfgEntry* LvRow(int id) { return game::CfgMgr::GetInstance()->GetEntry<game::WeaponLvCfgEntry>(id); }
};

// The second blow takes 20 HP to -30 and is the killing one; the third meets IsDying and must
// leave HP, agent counts, digits and events as they were.
TEST_F(ActorRootTest, HitLandsOnceAndKillsIntoTheDyingState) {
  RecordingAgent* agent = nullptr;
  ActorRoot* duck = MakeActor(ActorType::NPC, {0, 0, 0}, &agent, 30);
  std::vector<game::ActorHitLanded> landed;
  // The callback writes to landed by reference. Since sub is declared after the vector, it is
  // destroyed before it.
  eng::Subscription sub = ActorRoot::HitLandedEvent().Subscribe([&](const game::ActorHitLanded& h) { landed.push_back(h); });

  EXPECT_TRUE(Hit(duck, 10, true));
  EXPECT_EQ(duck->CurHp, 20);
  EXPECT_EQ(DigitsShown(Kind::NpcDamageCrit), 1);
  EXPECT_TRUE(Hit(duck, 50));
  EXPECT_EQ(duck->CurHp, -30);  // may go below zero
  EXPECT_TRUE(duck->IsDying);
  EXPECT_EQ(agent->Dyings, 1);
  EXPECT_FALSE(Hit(duck, 50)) << "a dying actor ignores hits";
  EXPECT_EQ(duck->CurHp, -30);
  EXPECT_EQ(agent->Hits, 2);
  EXPECT_EQ(agent->Dyings, 1);
  // Only the second blow counts here: the first was a crit and went to its own digit kind, and the
  // third was refused.
  EXPECT_EQ(DigitsShown(Kind::NpcDamage), 1);

  ASSERT_EQ(landed.size(), 2u);
  EXPECT_EQ(landed[0].Damage, 10);
  EXPECT_TRUE(landed[0].IsCrit);
  EXPECT_FALSE(landed[0].IsKill);
  EXPECT_TRUE(landed[1].IsKill);
  EXPECT_EQ(landed[1].Target, duck);
  EXPECT_EQ(landed[1].Direction, eng::Vec3(1, 0, 0));
}

// When the agent turns the damage into zero, TakeHit reports false and nothing else follows: no HP
// loss, no digit, no event.
TEST_F(ActorRootTest, DamageAnAgentSwallowsLandsNowhere) {
  RecordingAgent* agent = nullptr;
  ActorRoot* duck = MakeActor(ActorType::NPC, {0, 0, 0}, &agent, 100);
  agent->ZeroDamage = true;
  int told = 0;
  eng::Subscription sub = ActorRoot::HitLandedEvent().Subscribe([&](const game::ActorHitLanded&) { ++told; });
  EXPECT_FALSE(Hit(duck, 40));
  EXPECT_EQ(duck->CurHp, 100);
  EXPECT_EQ(AllDigits(), 0);
  EXPECT_EQ(told, 0);
}

TEST_F(ActorRootTest, DigitStyleFollowsTheTarget) {
  Hit(MakeActor(ActorType::Master, {0, 0, 0}), 5);
  Hit(MakeActor(ActorType::Boss, {3, 0, 0}), 5);
  Hit(MakeActor(ActorType::None, {6, 0, 0}), 5);  // unclaimed: no digit
  EXPECT_EQ(DigitsShown(Kind::PlayerDamage), 1);
  EXPECT_EQ(DigitsShown(Kind::NpcDamage), 1);
  EXPECT_EQ(AllDigits(), 2);
}

TEST_F(ActorRootTest, AgentsAreToldInOrder) {
  // One actor carrying all three agent slots shows the order of the calls.
  ActorRoot* a = MakeActor(ActorType::NPC, {0, 0, 0}, nullptr, 10);
  // The fixture's own agent fills the NPC slot, so only the master and boss ones are added here.
  auto* m = a->GetGameObject()->AddComponent<RecordingAgent>();
  m->Attach(a, ActorType::Master);
  auto* b = a->GetGameObject()->AddComponent<RecordingAgent>();
  b->Attach(a, ActorType::Boss);
  // Attach was given other types, so the actor is set back to NPC before the blow.
  a->AType = ActorType::NPC;
  // The list is static and shared by every recording agent, so entries from before the blow have
  // to go first.
  RecordingAgent::S_order.clear();
  Hit(a, 20);
  // 20 damage against 10 HP gives both rounds in one blow. The hit round runs master, npc, boss
  // and the dying round runs in reverse.
  std::vector<std::string> want = {"master:hit", "npc:hit", "boss:hit", "boss:dying", "npc:dying", "master:dying"};
  EXPECT_EQ(RecordingAgent::S_order, want);
}

TEST_F(ActorRootTest, ForceDieSkipsDigitAndHud) {
  RecordingAgent* agent = nullptr;
  ActorRoot* duck = MakeActor(ActorType::NPC, {0, 0, 0}, &agent, 100);
  // HP goes to exactly 0 here, while a killing blow may leave it negative; the agent still hears
  // of the death.
  duck->ForceDie();
  EXPECT_EQ(duck->CurHp, 0);
  EXPECT_TRUE(duck->IsDying);
  EXPECT_EQ(agent->Dyings, 1);
  EXPECT_EQ(AllDigits(), 0);
}

TEST_F(ActorRootTest, BornNamesTheActorAndTellsItsAgent) {
  RecordingAgent* agent = nullptr;
  ActorRoot* duck = MakeActor(ActorType::NPC, {0, 0, 0}, &agent);
  duck->Born("小黄鸭");
  EXPECT_EQ(duck->Name, "小黄鸭");
  EXPECT_EQ(agent->Borns, 1);
  EXPECT_EQ(agent->BornName, "小黄鸭");
}

TEST_F(ActorRootTest, DuckWeaponRowSetsReachForcesAndSkill) {
  game::SkillCfg::Ensure();
  struct Case {
    int cfgId;
    // The skill id is the weapon id rounded down to a hundred: row 401003 is weapon 401 at level
    // 3, with skill 400.
    int family;
  } cases[] = {{101001, 100}, {201001, 200}, {401003, 400}, {601001, 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cfgId);
    ActorRoot* duck = MakeActor(ActorType::NPC, {0, 0, 0});
    duck->CurAtk = 5;
    // The skin comes first because it brings the hook that the weapon is then hung on.
    duck->SwitchSkin(1, true, 1);
    ASSERT_TRUE(duck->CurWeaponHookTf);
    duck->SwitchWeaponByWIdAndLvId(c.cfgId);
    const int wId = c.cfgId / 1000;
    const auto* lv = LvRow(c.cfgId);
    const auto* w = game::CfgMgr::GetInstance()->GetEntry<game::WeaponCfgEntry>(wId);
    ASSERT_TRUE(lv && w);
    EXPECT_EQ(duck->CurWeaponId, wId);
    EXPECT_EQ(duck->CurWeaponLv, c.cfgId % 1000);
    ASSERT_TRUE(duck->_curWeaponGo);
    EXPECT_TRUE(duck->_curWeaponGo->GetTransform()->IsChildOf(duck->CurWeaponHookTf.Get()));
    EXPECT_EQ(duck->SkinAC->GetController().get() != nullptr, true);
    // Reach is shortened by 1 but not below 0.8. Rows of 1 or less are taken as they are, which
    // also keeps the clamp's lower bound under its upper one.
    float want = lv->AttackDis <= 1 ? lv->AttackDis : std::clamp(lv->AttackDis - 1, 0.8f, lv->AttackDis);
    EXPECT_FLOAT_EQ(duck->CurAttackDis, want);
    EXPECT_EQ(duck->CurAtk, 5 + lv->Atk);
    EXPECT_FLOAT_EQ(duck->PunchForceXZ, std::nearbyint(lv->PunchXZForce * w->NPCForceXZFactor));
    // A duck's factor stays 1 whatever the weapon; the player takes the factor from the weapon
    // row.
    EXPECT_FLOAT_EQ(duck->CurAtkFactor, 1);
    ASSERT_TRUE(duck->SkillCtr->AttackSkillInfo);
    EXPECT_EQ(duck->SkillCtr->AttackSkillInfo->SkillId, c.family);
  }
}

TEST_F(ActorRootTest, ReachOfOtherActorsStopsShortOfTheWeapon) {
  // 1.4 -> 0.8 (clamped), 1.9 -> 0.9, 5.0 -> 4.0; the player keeps the full reach.
  struct Case {
    int cfgId;
    float duck, player;
  } cases[] = {{101001, 0.8f, 1.4f}, {201001, 0.9f, 1.9f}, {401001, 4.0f, 5.0f}};
  for (const auto& c : cases) {
    ActorRoot* duck = MakeActor(ActorType::NPC, {0, 0, 0});
    ActorRoot* player = MakeActor(ActorType::Master, {3, 0, 0});
    duck->SwitchWeaponByWIdAndLvId(c.cfgId);
    player->SwitchWeaponByWIdAndLvId(c.cfgId);
    EXPECT_FLOAT_EQ(duck->CurAttackDis, c.duck) << c.cfgId;
    EXPECT_FLOAT_EQ(player->CurAttackDis, c.player) << c.cfgId;
  }
}

TEST_F(ActorRootTest, WeaponSwitchesNeverDriftAttack) {
  ActorRoot* player = MakeActor(ActorType::Master, {0, 0, 0});
  player->SwitchSkin(101, false, 1);
  player->CurAtk = 20;
  player->SwitchWeapon(101, 3);
  // Row ids are weapon id * 1000 + level, so weapon 101 at level 3 reads row 101003.
  const int withFist = 20 + LvRow(101003)->Atk;
  EXPECT_EQ(player->CurAtk, withFist);
  const auto* shovel = game::CfgMgr::GetInstance()->GetEntry<game::WeaponCfgEntry>(301);
  // Each switch must take off exactly the bonus the previous weapon added. Going round five times
  // would let even a small mismatch add up.
  for (int i = 0; i < 5; ++i) {
    player->SwitchWeapon(301, 7);
    EXPECT_EQ(player->CurAtk, 20 + LvRow(301007)->Atk);
    EXPECT_FLOAT_EQ(player->CurAtkFactor, shovel->AtkFactor);
    player->SwitchWeapon(101, 3);
    EXPECT_EQ(player->CurAtk, withFist);
  }
  // Level 0 reads as level 1, and is taken off again as level 1.
  player->SwitchWeapon(201, 0);
  EXPECT_EQ(player->CurAtk, 20 + LvRow(201001)->Atk);
  player->SwitchWeapon(101, 3);
  EXPECT_EQ(player->CurAtk, withFist);

  // A new skin re-hangs the same weapon on its own hook; attack unchanged.
  player->SwitchSkin(101, false, 2);
  // The skin id kept is the last argument, not the 101 passed first.
  EXPECT_EQ(player->CurSkinId, 2);
  EXPECT_EQ(player->CurAtk, withFist);
  ASSERT_TRUE(player->_curWeaponGo);
  EXPECT_TRUE(player->_curWeaponGo->GetTransform()->IsChildOf(player->CurWeaponHookTf.Get()));
  EXPECT_TRUE(player->CurWeaponHookTf->IsChildOf(player->_curSkinGo->GetTransform()));
}

TEST_F(ActorRootTest, MissingContentIsLoggedAndSurvived) {
  ActorRoot* player = MakeActor(ActorType::Master, {0, 0, 0});
  eng::LogCapture log;
  player->SwitchSkin(999, false, 1);
  // The message ends with the first two arguments run together: 999 and False.
  EXPECT_TRUE(log.ContainsError("加载角色皮肤错误999False"));
  EXPECT_FALSE(player->_curSkinGo);
  player->CurAtk = 20;
  player->SwitchWeapon(101, 99);  // no level 99
  EXPECT_TRUE(log.ContainsError("获取武器等级配置错误101099"));
  // A failed switch must neither add a bonus nor leave one to be taken off later, or the valid
  // switch below would not end at 20 plus the level 1 bonus.
  EXPECT_EQ(player->CurAtk, 20);
  player->SwitchWeapon(101, 1);
  EXPECT_EQ(player->CurAtk, 20 + LvRow(101001)->Atk);
  EXPECT_TRUE(player->_curWeaponGo) << "no skin: the weapon hangs on the actor itself";
}

TEST_F(ActorRootTest, LifeStealRollsOnEachHitOther) {
  ActorRoot* player = MakeActor(ActorType::Master, {0, 0, 0}, nullptr, 400);
  player->CurHp = 100;
  player->SuckBloodV2 = 1250;  // 12.5 % of 400 = 50
  for (int i = 0; i < 50; ++i) player->OnHitOther();
  // SuckBloodV1 is the chance and SuckBloodV2 the amount; with the chance unset, fifty hits heal
  // nothing.
  EXPECT_EQ(player->CurHp, 100) << "no chance, no roll";
  player->SuckBloodV1 = 9999;
  player->OnHitOther();
  EXPECT_EQ(player->CurHp, 150);
  EXPECT_EQ(DigitsShown(Kind::SuckBlood), 1);
  EXPECT_EQ(Fx->PlayingCount(), 1);
  // From 150, five heals of 50 reach the maximum of 400, so ten calls run past it and leave room
  // for a failed roll.
  for (int i = 0; i < 10; ++i) player->OnHitOther();
  EXPECT_EQ(player->CurHp, 400) << "never past the maximum";
  player->IsDying = true;
  player->CurHp = 10;
  player->OnHitOther();
  EXPECT_EQ(player->CurHp, 10);
}

TEST_F(ActorRootTest, BuffsChangeThePlayer) {
  auto buff = [](game::BuffType t, int v, int v2 = 0) {
    game::BuffCfgEntry e;
    e.BType = t;
    e.BIntValue = v;
    e.BIntValue2 = v2;
    return e;
  };
  ActorRoot* p = MakeActor(ActorType::Master, {0, 0, 0}, nullptr, 300);
  p->CurHp = 120;
  auto e = buff(game::BuffType::AddMaxHp, 50);
  p->RecvBuff(&e, 1);
  // The buff raises current HP along with the maximum: 120 + 50 and 300 + 50.
  EXPECT_EQ(p->CurHp, 170);
  EXPECT_EQ(p->MaxHp, 350);

  p->MaxHp = 400;
  p->CurHp = 100;
  // The value is in ten-thousandths of the maximum: 2500 of 400 HP is 100. A count of 2 heals 200,
  // from 200 up to 400.
  e = buff(game::BuffType::HealHp, 2500);
  p->RecvBuff(&e, 1);
  EXPECT_EQ(p->CurHp, 200);
  p->RecvBuff(&e, 2);
  EXPECT_EQ(p->CurHp, 400);

  e = buff(game::BuffType::Crit, 500, 5000);
  p->RecvBuff(&e, 2);
  EXPECT_EQ(p->CritV1, 1000);
  EXPECT_EQ(p->CritV2, 5000) << "the second value is never doubled";
  e = buff(game::BuffType::SuckBlood, 300, 800);
  p->RecvBuff(&e, 1);
  p->RecvBuff(&e, 1);
  // Taking the buff twice adds up the chance, 300 + 300, but the amount stays at 800 instead of
  // becoming 1600.
  EXPECT_EQ(p->SuckBloodV1, 600);
  EXPECT_EQ(p->SuckBloodV2, 800);

  // The starting stats come from elsewhere, so they are noted here and only the differences are
  // checked.
  const int atk = p->CurAtk, ms = p->MoveSpeed, as = p->AttackSpeed;
  e = buff(game::BuffType::AddAtk, 30);
  p->RecvBuff(&e, 2);
  e = buff(game::BuffType::AddMoveSpeed, 1000);
  p->RecvBuff(&e, 1);
  e = buff(game::BuffType::AddAttackSpeed, 500);
  p->RecvBuff(&e, 1);
  // Neither a coin buff nor a null entry may change the three stats compared below.
  e = buff(game::BuffType::GotCoin, 99);
  p->RecvBuff(&e, 1);
  p->RecvBuff(nullptr, 1);
  EXPECT_EQ(p->CurAtk, atk + 60);
  EXPECT_EQ(p->MoveSpeed, ms + 1000);
  EXPECT_EQ(p->AttackSpeed, as + 500);
}

TEST_F(ActorRootTest, HealingStopsAtTheMaximum) {
  ActorRoot* p = MakeActor(ActorType::Master, {0, 0, 0}, nullptr, 100);
  p->CurHp = 90;
  p->OnHealHp(5);
  EXPECT_EQ(p->CurHp, 95);
  p->OnHealHp(50);
  EXPECT_EQ(p->CurHp, 100);
  // Plain healing shows no number, unlike life steal, which shows a digit of its own.
  EXPECT_EQ(AllDigits(), 0);
}

TEST_F(ActorRootTest, OnDiedRemovesTheActor) {
  ActorRoot* duck = MakeActor(ActorType::NPC, {0, 0, 0});
  // The Ref turns false once the object is gone, so it can be tested after the frame, when the raw
  // duck pointer must no longer be used.
  eng::Ref<eng::GameObject> go(duck->GetGameObject());
  duck->OnDied();
  dbtest::StepFrames(1);
  EXPECT_FALSE(go);
}

}  // namespace
