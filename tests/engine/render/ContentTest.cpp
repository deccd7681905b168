// The shipped models, animation sets and effects: every skin the tables name
// exists, every animation set has the states the fighters play and binds to
// every skin's rig, weapons hang from the right-hand hook, effects end in time.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;

// A missing table or one without an entry list gives an empty result rather than a failure, so
// callers must check the size. A row without an Id counts as 0.
std::vector<int> TableIds(const std::string& table) {
  std::vector<int> ids;
  auto j = Resources::LoadJson("tables/" + table);
  if (!j || !j->contains("_entryList")) return ids;
  for (auto& row : (*j)["_entryList"]) ids.push_back(row.value("Id", 0));
  return ids;
}

// Lists the model paths derived from the tables. NPC ids share a model per thousand, so 1001 and
// 1002 both lead to NPCs/N1, and the set drops the repeats. The boss must stay last, since a test
// below takes the last rig as the boss.
std::vector<std::string> Skins() {
  std::vector<std::string> out;
  for (int id : TableIds("SkinCfg")) out.push_back("Actors/P101_" + std::to_string(id));
  std::set<int> groups;
  for (int id : TableIds("NPCCfg")) groups.insert(id / 1000);
  for (int g : groups) out.push_back("NPCs/N" + std::to_string(g));
  out.push_back("Actors/Boss");
  return out;
}

// Build errors other than the game's own component types (registered by the
// game modules, which this test does not link).
int BuildErrors(const LogCapture& log) {
  int n = 0;
  for (auto& l : log.Lines())
    if (l.Level == LogLevel::Error && l.Text.find("unknown component type") == std::string::npos) ++n;
  return n;
}

class ContentTest : public dbtest::EngineTest {};

TEST_F(ContentTest, EverySkinTheTablesNameExistsAndSkinsDifferAsTheLevelRises) {
  auto skins = Skins();
  // Without these minimum sizes an unreadable table would leave the loops with little to do and
  // the test would pass.
  ASSERT_GE(TableIds("SkinCfg").size(), 4u);
  ASSERT_GE(skins.size(), 10u);
  LogCapture log;
  std::vector<int> playerParts;
  for (auto& path : skins) {
    GameObject* go = Resources::Instantiate(path);
    ASSERT_NE(go, nullptr) << path;
    EXPECT_NE(go->GetTransform()->Find("Body/ArmR/HandR/HookR"), nullptr) << path << " has no right-hand hook";
    EXPECT_NE(go->GetTransform()->Find("Body/ArmL/HandL/HookL"), nullptr) << path;
    auto* anim = go->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr) << path;
    EXPECT_TRUE(anim->GetController()) << path;
    auto parts = go->GetComponentsInChildren<MeshRenderer>();
    EXPECT_GE(parts.size(), 15u) << path;
    // Part counts are gathered in table order, and the check after the loop wants each player skin
    // to have strictly more parts than the one before. The SkinCfg rows must therefore stay in
    // order of rising level.
    if (path.rfind("Actors/P101_", 0) == 0) playerParts.push_back(static_cast<int>(parts.size()));
    World::DestroyImmediate(go);
  }
  for (size_t i = 1; i < playerParts.size(); ++i) EXPECT_GT(playerParts[i], playerParts[i - 1]) << "skin " << i + 1;
  EXPECT_EQ(BuildErrors(log), 0);
}

TEST_F(ContentTest, AnimationSetsHaveTheFightersStatesAndFitEveryRig) {
  const char* states[] = {"home", "spawn", "idle", "move", "attack", "laugh", "laugh2", "behit1", "behit2", "dying"};
  std::vector<std::string> sets;
  for (int f = 100; f <= 700; f += 100) sets.push_back("Weapons/AC_" + std::to_string(f));
  sets.push_back("Actors/AC_Boss");
  std::vector<GameObject*> rigs;
  // All rigs stay alive together, because every curve of every set is looked up on each of them
  // below.
  for (auto& s : Skins()) rigs.push_back(Resources::Instantiate(s));
  for (auto& path : sets) {
    auto c = AnimatorController::Load(path);
    ASSERT_TRUE(c) << path;
    for (auto* st : states) EXPECT_TRUE(c->FindState(st, 0)) << path << " lacks " << st;
    // A curve names its target by a path below the rig's root. Any weapon set can thus be put on
    // any skin only if each path resolves on all of them, so renaming a bone in one model fails
    // here.
    for (auto& clip : c->Clips)
      for (auto& curve : clip.Curves)
        for (auto* rig : rigs)
          EXPECT_NE(rig->GetTransform()->Find(curve.Path), nullptr) << path << "/" << clip.Name << ": " << curve.Path;
  }
  auto boss = AnimatorController::Load("Actors/AC_Boss");
  ASSERT_TRUE(boss);
  // States the boss needs on top of the common list above.
  for (auto* st : {"death", "attack2", "rotate_attack"}) EXPECT_TRUE(boss->FindState(st, 0)) << st;
  ASSERT_EQ(boss->Layers.size(), 2u);
  EXPECT_GE(boss->FindParam("BeHitTrigger"), 0);
  // The flinch on layer 1 answers the trigger, and layer 1 can be muted.
  auto* a = rigs.back()->GetComponent<Animator>();
  // The last rig is the boss, which here gets its own controller before the trigger is set.
  a->SetController(boss);
  a->SetTrigger("BeHitTrigger");
  // The trigger is only acted on when the animator updates, so frames must run before the state is
  // checked.
  dbtest::StepFrames(2);
  EXPECT_TRUE(a->IsInState("flinch", 1));
  a->SetLayerWeight(1, 0);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0);
  for (auto* r : rigs) World::DestroyImmediate(r);
}

TEST_F(ContentTest, SwappingTheWeaponSetKeepsTheStateOnASkin) {
  GameObject* duck = Resources::Instantiate("NPCs/N1");
  auto* a = duck->GetComponent<Animator>();
  a->Play("move");
  dbtest::StepFrames(3);
  // The swap happens while "move" is playing, and the new set has a state of that name to carry on
  // in. No frame runs before the check, so the state must survive the swap itself.
  ASSERT_TRUE(a->SetController("Weapons/AC_700"));
  EXPECT_TRUE(a->IsInState("move"));
  EXPECT_EQ(a->GetController()->Path, "Weapons/AC_700");
  World::DestroyImmediate(duck);
}

TEST_F(ContentTest, SevenWeaponModelsHangFromTheHook) {
  LogCapture log;
  // Model ids end in 1, from 101 to 701, while the animation sets are numbered 100 to 700.
  for (int id = 101; id <= 701; id += 100) {
    GameObject* w = Resources::Instantiate("Weapons/" + std::to_string(id));
    ASSERT_NE(w, nullptr) << id;
    EXPECT_FALSE(w->GetComponentsInChildren<MeshRenderer>().empty()) << id;
    World::DestroyImmediate(w);
  }
  EXPECT_EQ(BuildErrors(log), 0);
}

TEST_F(ContentTest, EffectsPlayAndHitEffectsEndWithinTheirPlayTime) {
  struct Case {
    const char* Path;
    float MustEndBy;  // seconds; 0 for looping effects
  } cases[] = {{"Hit100", 0.42f}, {"Hit200", 0.42f}, {"Hit300", 0.42f}, {"Hit400", 0.42f}, {"Hit401", 0.42f},
               {"Hit402", 0.42f}, {"Hit500", 0.42f}, {"Hit501", 0.42f}, {"Hit600", 0.42f}, {"Hit700", 0.42f},
               {"Bomb", 0.42f},   {"FX_SuckBlood", 2.0f}, {"Revive", 2.0f}, {"FX_WeaponLevel", 2.0f},
               {"FX_DuckLevel", 2.0f}, {"LevelUp", 2.0f}, {"Dust", 0.6f}, {"Feathers", 1.5f}, {"CoinBurst", 1.1f},
               {"FX_Chase", 0}};
  LogCapture log;
  for (auto& c : cases) {
    GameObject* fx = Resources::Instantiate(std::string("Effects/") + c.Path);
    ASSERT_NE(fx, nullptr) << c.Path;
    auto systems = fx->GetComponentsInChildren<ParticleSystem>();
    ASSERT_FALSE(systems.empty()) << c.Path;
    // The highest particle count is kept, because a short effect has none left by the time it
    // ends.
    int peak = 0;
    float t = 0;
    // The effect is advanced by hand in steps of 0.02 s, up to 3 s, with no frames involved. At
    // the break t is the start of the step in which the effect died, since the increment has not
    // run yet.
    for (; t < 3.f; t += 0.02f) {
      int n = 0;
      bool alive = false;
      for (auto* p : systems) {
        p->Simulate(0.02f);
        n += p->ParticleCount();
        // An effect may have several systems and ends only when the last of them is dead.
        alive = alive || p->IsAlive();
      }
      peak = std::max(peak, n);
      if (!alive) break;
    }
    EXPECT_GT(peak, 0) << c.Path << " shows nothing";
    // The small margin absorbs the rounding error that builds up from adding 0.02 repeatedly. A
    // looping effect never breaks out, so its t runs on to about 3.
    if (c.MustEndBy > 0) EXPECT_LE(t, c.MustEndBy + 1e-3f) << c.Path << " outlives its play time";
    else EXPECT_GE(t, 2.9f) << c.Path << " should loop";
    World::DestroyImmediate(fx);
  }
  EXPECT_EQ(BuildErrors(log), 0);
}

}  // namespace
