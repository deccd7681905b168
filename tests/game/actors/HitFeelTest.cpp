/*
 * Runs real fist swings against a duck and records each frame, so that damage, effects, sounds,
 * flash, frozen time and camera movement can be compared frame by frame. Swing steps the world and
 * collects a Look per frame, and the tests search that list for the blow. Further tests drive
 * HitStop, the unit's fracture and the HitFeel rules directly. The stop state, the time scale, the
 * fracture hooks and the stored shake flag are global, so tests reset or restore them around their
 * own use.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshFracture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "game/actors/ActorFixture.h"
#include "game/actors/CameraShake.h"
#include "game/actors/HitFeel.h"
#include "game/actors/HitReaction.h"
#include "game/actors/HitPresentation.h"
#include "game/actors/HitStop.h"
#include "game/actors/UnitAgent.h"

namespace {

using game::ActorRoot;
using game::ActorType;

// A fist swing of the player at a duck in reach, watched frame by frame from
// a camera behind the player.
class HitFeelTest : public actortest::ActorTest {
 protected:
  void SetUp() override {
    actortest::ActorTest::SetUp();
    // A flag left in the stored preferences would decide whether the camera shakes, so each test
    // starts without one.
    eng::Prefs::DeleteKey(game::CameraShake::C_ShakeFlagKey);
    // The skill table has to be there before the player's skill is looked up below.
    ASSERT_NE(game::SkillCfg::Ensure(), nullptr);
    auto* cam = eng::GameObject::Create("Main");
    cam->SetTag("MainCamera");
    cam->GetTransform()->SetPosition(CamPos);
    cam->GetTransform()->SetEulerAngles({45, 0, 0});
    Cam = cam->AddComponent<eng::Camera>();
    Player = MakeActor(ActorType::Master, {0, 0, 0});
    Player->CurAtk = 40;
    Player->SkillCtr->AttackSkillInfo = game::SkillCfg::Cfg()->GetSkillInfoByWType(100);
    Duck = MakeActor(ActorType::NPC, {0, 0, 0.8f});
    Duck->SwitchSkin(1, true, 1);
  }
  void TearDown() override {
    eng::Prefs::DeleteKey(game::CameraShake::C_ShakeFlagKey);
    actortest::ActorTest::TearDown();
  }

  // A copy of the visible state, so frames can still be compared once the swing is over and the
  // actors have moved on.
  struct FrameSeen {
    int Hp, Effects, Digits, DuckVoices, PlayerVoices;
    bool Flashing;
    // Scaled time at zero while unscaled time advances tells a held fight from a frame that did
    // not advance at all.
    bool Frozen;  // the fight's time stood still this frame
    eng::Vec3 CamPos;
  };
  FrameSeen Look() const {
    // The duck may have no HitReaction yet, in which case it counts as not flashing.
    auto* r = Duck->GetGameObject()->GetComponent<game::HitReaction>();
    return {Duck->CurHp,
            Fx->PlayingCount(),
            AllDigits(),
            Duck->AudioCtr->Source->PlayingVoiceCount(),
            Player->AudioCtr->Source->PlayingVoiceCount(),
            r && r->IsFlashing(),
            eng::Time::DeltaTime() == 0 && eng::Time::UnscaledDeltaTime() > 0,
            Cam->GetTransform()->Position()};
  }
  // Every frame of one swing, the frame before it first.
  std::vector<FrameSeen> Swing() {
    // Index 0 is the state before the attack, so index i is the state after i steps.
    std::vector<FrameSeen> frames{Look()};
    bool done = false;
    Player->SkillCtr->ExeAttack([&] { done = true; }, Duck->Position());
    // The limit of 80 frames keeps an attack that never reports its end from hanging the test; the
    // check after the loop then fails.
    for (int i = 0; i < 80 && !done; ++i) {
      dbtest::StepFrames(1);
      frames.push_back(Look());
    }
    EXPECT_TRUE(done);
    return frames;
  }

  eng::Vec3 CamPos{0, 6, -6};
  eng::Camera* Cam = nullptr;
  ActorRoot* Player = nullptr;
  ActorRoot* Duck = nullptr;
};

TEST_F(HitFeelTest, EffectSoundAndNumberComeOnTheFrameOfTheDamage) {
  std::vector<FrameSeen> f = Swing();
  size_t hit = 0;
  // The first frame with lower HP is the blow. If there is none, hit stays 0 and the assertion
  // below stops the test before f[hit - 1] is read.
  for (size_t i = 1; i < f.size(); ++i)
    if (f[i].Hp < f[0].Hp) {
      hit = i;
      break;
    }
  ASSERT_GT(hit, 1u) << "the blow lands after the swing starts";
  const FrameSeen& before = f[hit - 1];
  const FrameSeen& at = f[hit];
  EXPECT_EQ(before.Hp, f[0].Hp);
  EXPECT_EQ(before.Digits, f[0].Digits);
  // The duck has been silent so far and can be held to zero, but the player's swing may already be
  // sounding, so his voices are compared with the frame before.
  EXPECT_EQ(before.DuckVoices, 0);
  EXPECT_FALSE(before.Flashing);
  EXPECT_GT(at.Effects, before.Effects);  // "Hit100" at the blow
  EXPECT_EQ(at.Digits, before.Digits + 1);
  EXPECT_GT(at.DuckVoices, 0);            // the duck's quack
  EXPECT_GT(at.PlayerVoices, before.PlayerVoices);  // the fist's confirmation
  EXPECT_TRUE(at.Flashing);
}

TEST_F(HitFeelTest, AKillShakesTheCameraUnlessTheStoredFlagIsOff) {
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    eng::Prefs::SetInt(game::CameraShake::C_ShakeFlagKey, flag);
    Duck->CurHp = Duck->MaxHp = 10;  // the blow kills: the most trauma a duck gives
    // The kill of the first round leaves the duck dying, and a dying duck takes no damage, so it
    // is revived by hand.
    Duck->IsDying = false;
    bool moved = false;
    for (const FrameSeen& s : Swing())
      if (s.CamPos != CamPos) moved = true;
    dbtest::StepFrames(40);  // the shake settles
    EXPECT_EQ(Duck->CurHp <= 0, true);
    EXPECT_EQ(moved, flag == 1);
    // With the flag off the component may not be on the camera at all, hence the lookup instead of
    // an assertion.
    if (auto* shake = Cam->GetGameObject()->GetComponent<game::CameraShake>()) {
      EXPECT_EQ(shake->Offset(), eng::Vec3(0));
    }
    // The shake has to give back what it added; a remainder would shift the camera a little
    // further with every kill.
    EXPECT_NEAR(glm::length(Cam->GetTransform()->Position() - CamPos), 0.f, 1e-4f);
  }
}

// An ordinary blow keeps time running; a kill holds the whole fight three
// frames, then time runs at its old pace again.
TEST_F(HitFeelTest, AKillStopsTheFightForThreeFrames) {
  for (bool kill : {false, true}) {
    SCOPED_TRACE(kill);
    // A stop from the round before, or the gap that follows it, could swallow the new request.
    game::HitStop::Reset();
    // The attack of 40 kills at 10 HP and is an ordinary blow at 1000.
    Duck->CurHp = Duck->MaxHp = kill ? 10 : 1000;
    Duck->IsDying = false;
    std::vector<FrameSeen> f = Swing();
    int frozen = 0, firstFrozen = -1, lastFrozen = -1;
    for (size_t i = 0; i < f.size(); ++i)
      if (f[i].Frozen) {
        ++frozen;
        if (firstFrozen < 0) firstFrozen = static_cast<int>(i);
        lastFrozen = static_cast<int>(i);
      }
    EXPECT_EQ(frozen, kill ? 3 : 0);
    if (kill) {
      EXPECT_EQ(lastFrozen - firstFrozen, 2);  // in a row
      // The blow's own frame still runs at normal speed and already shows the lost HP; the stop
      // begins with the next one.
      EXPECT_LT(f[static_cast<size_t>(firstFrozen - 1)].Hp, Duck->MaxHp);  // right after the blow's frame
    }
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.f);
    dbtest::StepFrames(20);
  }
}

// A unit broken by a blow bursts into pieces of its own colour, while a blow
// it survives flashes it.
TEST_F(HitFeelTest, ABrokenUnitsPiecesKeepItsColour) {
  eng::FractureHooks saved = eng::MeshFracture::Hooks();
  std::vector<eng::Color> pieceColours;
  eng::FractureHooks hooks;
  // Notes the colour of the mesh at the moment of breaking and returns a single piece, so that
  // there is something to burst.
  hooks.PieceSource = [&](eng::GameObject* t) {
    for (auto* m : t->GetComponentsInChildren<eng::MeshRenderer>()) pieceColours.push_back(m->Color);
    return std::vector<eng::FracturePiece>{{t->GetTransform()->Position(), eng::Vec3(0.3f)}};
  };
  eng::MeshFracture::SetHooks(hooks);
  ActorRoot* unit = MakeActor(ActorType::None, {3, 0, 0});
  unit->GetGameObject()->AddComponent<game::UnitAgent>();
  auto* mesh = unit->GetGameObject()->AddComponent<eng::MeshRenderer>();
  const eng::Color own(0.6f, 0.4f, 0.2f, 1);
  mesh->Color = own;
  unit->CurHp = unit->MaxHp = 100;
  // 40 of 100 HP: the unit survives, turns white in the same call and has its colour back within
  // three frames.
  unit->TakeHit({unit->Position(), {1, 0, 0}, 0, 0, 40, false, "behit2", ActorType::Master});
  EXPECT_EQ(mesh->Color, eng::Color(1, 1, 1, 1));
  dbtest::StepFrames(3);
  EXPECT_EQ(mesh->Color, own);
  // The second blow exceeds the 60 HP left. A flash applied before the pieces read the mesh colour
  // would make them white.
  unit->TakeHit({unit->Position(), {1, 0, 0}, 0, 0, 100, false, "behit2", ActorType::Master});
  ASSERT_TRUE(unit->IsDying);
  ASSERT_EQ(pieceColours.size(), 1u);
  EXPECT_EQ(pieceColours[0], own);
  // The piece source refers to the local list of colours, so these hooks must not outlive the
  // test.
  eng::MeshFracture::SetHooks(saved);
}

// Frames held still after requests made on frame 0 (and on later frames).
TEST(HitStopTest, StopsAreShortAndNeverStack) {
  // A request on frame n holds from n + 1. Four kills at once still hold three frames, not twelve,
  // and later kills stretch a running stop to four at most. After a two-frame stop a request on
  // frame 3 is dropped, with nothing held up to frame 20, while one on frame 13 holds frames 14
  // and 15.
  struct Case {
    const char* What;
    std::vector<std::pair<int, float>> Requests;  // frame, seconds
    std::vector<int> Frozen;                     // frames 1.. that stand still
  } cases[] = {
      {"a crit", {{0, game::HitStop::C_CritSeconds}}, {1, 2}},
      {"a kill", {{0, game::HitStop::C_KillSeconds}}, {1, 2, 3}},
      {"a crowd killed at once", {{0, 0.075f}, {0, 0.075f}, {0, 0.075f}, {0, 0.075f}}, {1, 2, 3}},
      {"kills during a stop lengthen it to the cap only", {{0, 0.075f}, {2, 0.075f}, {3, 0.075f}}, {1, 2, 3, 4}},
      {"a kill right after a stop waits for the gap", {{0, 0.05f}, {3, 0.075f}}, {1, 2}},
      {"a kill after the gap stops again", {{0, 0.05f}, {13, 0.05f}}, {1, 2, 14, 15}},
      {"an ordinary blow", {{0, 0.f}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    dbtest::ResetWorld();
    game::HitStop::Reset();
    // The subscription has to live as long as the frames are stepped, because its tick is what
    // ends a stop.
    eng::Subscription tick = game::HitStop::SubscribeTick(nullptr);
    std::vector<int> frozen;
    for (int frame = 0; frame <= 20; ++frame) {
      // Requests come after the step, so one made on frame 2 cannot affect frame 2 itself. Frame 0
      // only makes requests.
      if (frame > 0) {
        dbtest::StepFrames(1);
        if (eng::Time::DeltaTime() == 0) frozen.push_back(frame);
      }
      for (auto& [at, seconds] : c.Requests)
        if (at == frame) game::HitStop::Request(seconds);
    }
    EXPECT_EQ(frozen, c.Frozen);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.f);
  }
  // Time held at 0 by someone else stays theirs.
  eng::Time::SetTimeScale(0);
  game::HitStop::Request(0.075f);
  // Had the stop taken over the foreign zero, ending it would set time running against its owner's
  // wish.
  EXPECT_FALSE(game::HitStop::Active());
  dbtest::ResetWorld();
  // A presentation that goes mid-stop gives time back; with none holding the
  // ticker a stop would never end.
  {
    game::HitPresentation hits;
    hits.Subscribe(nullptr);
    game::HitStop::Request(game::HitStop::C_KillSeconds);
    dbtest::StepFrames(1);
    ASSERT_EQ(eng::Time::TimeScale(), 0.f);
  }
  // Leaving the block destroyed the presentation in the middle of its stop.
  EXPECT_FALSE(game::HitStop::Active());
  EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.f);
  game::HitStop::Request(game::HitStop::C_KillSeconds);
  // Five frames are more than a kill normally holds, yet time still stands, so End has to release
  // it by hand.
  dbtest::StepFrames(5);
  EXPECT_EQ(eng::Time::TimeScale(), 0.f);
  game::HitStop::End();
  EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.f);
  dbtest::ResetWorld();
}

TEST(HitFeelRulesTest, HoldAndTraumaByKindOfBlow) {
  auto* go = eng::GameObject::Create("Target");
  auto* t = go->AddComponent<ActorRoot>();
  t->MaxHp = 400;
  // Hold takes the largest value that applies: a critical kill holds 6 frames, not 5 + 6. Trauma
  // adds up, but big and critical count once together: 0.25 + 0.3 = 0.55. With 400 HP, 100 damage
  // is exactly the quarter that counts as big. A struck player starts from 0.35, and a kill makes
  // it 0.65.
  struct {
    ActorType Kind;
    int Damage;
    bool Crit, Kill;
    int Hold;
    float Trauma;
  } cases[] = {
      {ActorType::NPC, 40, false, false, 3, 0.f},      // an ordinary swing never shakes
      {ActorType::NPC, 100, false, false, 3, 0.25f},   // a quarter of the maximum is big
      {ActorType::NPC, 40, true, false, 5, 0.25f},
      {ActorType::NPC, 40, false, true, 6, 0.3f},
      {ActorType::NPC, 120, true, true, 6, 0.55f},
      {ActorType::Master, 20, false, false, 3, 0.35f},
      {ActorType::Master, 20, false, true, 6, 0.65f},
  };
  for (const auto& c : cases) {
    t->AType = c.Kind;
    game::ActorHitLanded hit;
    hit.Target = t;
    hit.Damage = c.Damage;
    hit.IsCrit = c.Crit;
    hit.IsKill = c.Kill;
    EXPECT_EQ(game::HitFeel::HoldFrames(hit), c.Hold) << c.Damage << c.Crit << c.Kill;
    EXPECT_FLOAT_EQ(game::HitFeel::Trauma(hit), c.Trauma) << c.Damage << c.Crit << c.Kill;
  }
  dbtest::ResetWorld();
}

}  // namespace
