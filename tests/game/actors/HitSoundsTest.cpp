// The sound a struck actor makes comes from the landed hit: the clip (a
// duck's quack or a pan holder's block or break) on the target's own source
// at the priority of whichever side matters more, and nothing for a blow
// that does not land.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/resources/Resources.h"
#include "game/actors/ActorFixture.h"
#include "game/actors/Bullet.h"

namespace {

using game::ActorRoot;
using game::ActorType;

enum class Way { Melee, Flying, Blast };

class HitSoundsTest : public actortest::ActorTest {
 protected:
  void SetUp() override {
    actortest::ActorTest::SetUp();
    ASSERT_NE(game::SkillCfg::Ensure(), nullptr);
  }

  // An attacker at the origin facing +Z holding a weapon, with its family's skill.
  ActorRoot* Attacker(ActorType kind, int weaponId) {
    ActorRoot* a = MakeActor(kind, {0, 0, 0});
    a->CurWeaponId = weaponId;
    a->CurAtk = 40;
    a->PId = kind == ActorType::Master ? 101001 : 7;
    a->SkillCtr->AttackSkillInfo = game::SkillCfg::Cfg()->GetSkillInfoByWType(weaponId / 100 * 100);
    return a;
  }

  // One blow of the attacker's weapon on the target, the way it travels; a
  // swing is stepped up to its hit frame, while what it set off still sounds.
  void Deliver(Way way, ActorRoot* attacker, ActorRoot* target) {
    switch (way) {
      case Way::Melee:
        attacker->SkillCtr->ExeAttack(nullptr, target->Position());
        ASSERT_TRUE(dbtest::StepUntil([&] { return attacker->SkillCtr->_isTicked; }, 200));
        break;
      case Way::Flying: {
        game::Bullet* b = Bullet(attacker);
        b->OnTriggerEnter(target->GetGameObject()->GetComponent<eng::CapsuleCollider>());
        break;
      }
      case Way::Blast: {
        game::Bullet* b = Bullet(attacker);
        b->GetTransform()->SetPosition(target->Position() + eng::Vec3(0, 0.2f, -0.5f));
        b->OnCollisionEnter(eng::Collision{});
        break;
      }
    }
  }

  // The attacker's bullet as its skill launches it; the boss's flying pan
  // is not in the skill table.
  game::Bullet* Bullet(ActorRoot* attacker) {
    if (attacker->AType != ActorType::Boss) return game::Bullet::Spawn(attacker, *attacker->SkillCtr->AttackSkillInfo);
    auto* b = eng::Resources::Instantiate("Bullets/402")->GetComponent<game::Bullet>();
    b->BindBulletId = 402;
    b->BindWeaponId = attacker->CurWeaponId;
    b->OwnerAtk = attacker->CurAtk;
    b->OwnerAtkFactor = 1;
    b->OwnerPId = attacker->PId;
    b->OwnerAType = ActorType::Boss;
    b->Shooter = eng::Ref<ActorRoot>(attacker);
    return b;
  }

  static std::vector<eng::AudioSource::OneShotPlaying> Sounds(ActorRoot* a) {
    return a->AudioCtr->Source->PlayingOneShots();
  }
  static bool IsQuack(const std::string& clip) {
    return clip == "yazishouji1" || clip == "yazishouji2" || clip == "yazishouji3";
  }
  // The clips on a source that a struck actor makes (not the swing's own).
  static std::vector<eng::AudioSource::OneShotPlaying> BeHitSounds(ActorRoot* a) {
    std::vector<eng::AudioSource::OneShotPlaying> out;
    for (auto& s : Sounds(a))
      if (IsQuack(s.Clip) || s.Clip == "701_Defend" || s.Clip == "701_BeHit") out.push_back(s);
    return out;
  }
};

TEST_F(HitSoundsTest, ALandedBlowSoundsOnTheTargetByWeaponAndWay) {
  constexpr int C_Player = eng::AudioPriority::Highest;
  constexpr int C_Duck = eng::AudioPriority::Default;
  struct Case {
    const char* what;
    ActorType attacker;
    int weapon;
    Way way;
    ActorType target;
    int targetWeapon;
    const char* clip;  // "quack": one of the three; "": none
    int priority;
  } cases[] = {
      {"player's fist on a duck", ActorType::Master, 101, Way::Melee, ActorType::NPC, 101, "quack", C_Player},
      {"shovel blocked by a pan", ActorType::Master, 301, Way::Melee, ActorType::NPC, 701, "701_Defend", C_Player},
      {"bamboo pole breaks a pan", ActorType::Master, 601, Way::Melee, ActorType::NPC, 701, "701_BeHit", C_Player},
      {"duck's fist on the player's pan", ActorType::NPC, 101, Way::Melee, ActorType::Master, 701, "701_Defend",
       C_Player},
      {"duck's fist on the player", ActorType::NPC, 101, Way::Melee, ActorType::Master, 101, "", 0},
      {"player's brick on a duck", ActorType::Master, 401, Way::Flying, ActorType::NPC, 101, "quack", C_Player},
      {"brick on a pan", ActorType::Master, 401, Way::Flying, ActorType::NPC, 701, "701_Defend", C_Player},
      {"duck's brick on a duck", ActorType::NPC, 401, Way::Flying, ActorType::NPC, 101, "quack", C_Duck},
      {"boss's flying pan on the player's pan", ActorType::Boss, 701, Way::Flying, ActorType::Master, 701, "", 0},
      {"melon bursting on a duck", ActorType::Master, 501, Way::Blast, ActorType::NPC, 101, "quack", C_Player},
      {"melon breaks a pan", ActorType::Master, 501, Way::Blast, ActorType::NPC, 701, "701_BeHit", C_Player},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dbtest::ResetWorld();
    SetUp();
    ActorRoot* a = Attacker(c.attacker, c.weapon);
    ActorRoot* t = MakeActor(c.target, {0, 0, 0.8f});
    t->CurWeaponId = c.targetWeapon;
    t->PId = 99;
    Deliver(c.way, a, t);
    ASSERT_LT(t->CurHp, t->MaxHp) << "the blow landed";
    const auto heard = BeHitSounds(t);
    if (*c.clip == 0) {
      EXPECT_TRUE(heard.empty()) << heard.front().Clip;
    } else {
      ASSERT_EQ(heard.size(), 1u);
      if (std::string(c.clip) == "quack") EXPECT_TRUE(IsQuack(heard[0].Clip)) << heard[0].Clip;
      else EXPECT_EQ(heard[0].Clip, c.clip);
      EXPECT_EQ(heard[0].Priority, c.priority);
    }
    EXPECT_TRUE(BeHitSounds(a).empty()) << "heard on the target, not the attacker";
  }
}

// Blows that do not land make no sound of being hit: on a dying duck, on an
// actor whose agent takes no damage (a level not running), under a swing,
// a brick or a burst. The swing still confirms that it touched someone.
TEST_F(HitSoundsTest, ARefusedBlowIsSilent) {
  struct Case {
    const char* what;
    int weapon;
    Way way;
    bool dying;  // else the agent swallows the damage
    int targetWeapon;
  } cases[] = {
      {"fist on a dying duck", 101, Way::Melee, true, 101},
      {"shovel on a duck that takes no damage", 301, Way::Melee, false, 701},
      {"brick on a dying duck", 401, Way::Flying, true, 101},
      {"melon on a pan duck that takes no damage", 501, Way::Blast, false, 701},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dbtest::ResetWorld();
    SetUp();
    ActorRoot* a = Attacker(ActorType::Master, c.weapon);
    actortest::RecordingAgent* agent = nullptr;
    ActorRoot* t = MakeActor(ActorType::NPC, {0, 0, 0.8f}, &agent);
    t->CurWeaponId = c.targetWeapon;
    t->PId = 99;
    if (c.dying) t->IsDying = true;
    else agent->ZeroDamage = true;
    Deliver(c.way, a, t);
    EXPECT_EQ(t->CurHp, t->MaxHp);
    EXPECT_TRUE(BeHitSounds(t).empty()) << BeHitSounds(t).front().Clip;
  }
  dbtest::ResetWorld();
  SetUp();
  ActorRoot* a = Attacker(ActorType::Master, 101);
  ActorRoot* t = MakeActor(ActorType::NPC, {0, 0, 0.8f});
  t->IsDying = true;
  Deliver(Way::Melee, a, t);
  ASSERT_EQ(Sounds(a).size(), 1u);
  EXPECT_EQ(Sounds(a)[0].Clip.rfind("quantou", 0), 0u) << Sounds(a)[0].Clip;
}

// Which quack plays is picked aside from the fight's random stream: a hit
// that lands draws nothing from it, and all three quacks come up.
TEST_F(HitSoundsTest, TheQuackNeverMovesTheFightsRandomStream) {
  ActorRoot* duck = MakeActor(ActorType::NPC, {0, 0, 0});
  duck->CurHp = duck->MaxHp = 100000;
  std::set<std::string> heard;
  for (int i = 0; i < 30; ++i) {
    const std::mt19937_64 before = eng::Random::Engine();
    game::ActorHit hit;
    hit.Point = duck->Position();
    hit.Damage = 1;
    hit.AttakerType = ActorType::Master;
    ASSERT_TRUE(duck->TakeHit(hit));
    EXPECT_TRUE(eng::Random::Engine() == before) << "hit " << i;
    for (auto& s : Sounds(duck)) heard.insert(s.Clip);
  }
  EXPECT_EQ(heard, (std::set<std::string>{"yazishouji1", "yazishouji2", "yazishouji3"}));
}

}  // namespace
