/*
 * Builds a chapter fight in code and supplies the helpers that move it along. SetUp loads tables
 * and saved data, then creates the ground, the controller, the recording window, the spawn points,
 * the player and the boss; the other helpers rely on the pointers it fills. The Start helpers run
 * the controller's own routines one after another, and the Kill helpers force deaths and step
 * frames until the controller has reacted. Every wait has a frame limit, so a fight that stalls
 * fails its test instead of hanging it.
 */
#include "ChapterFixture.h"

#include "game/config/GlobalCfgCategory.h"
#include "game/config/PveBossCfgCategory.h"
#include "game/config/PveCfgCategory.h"
#include "game/config/PveLevelCfgCategory.h"
#include "game/modes/chapter/PveOverParam.h"

namespace chaptest {

namespace {
// Chapter 901: two levels (a gap, then 901004, which is never reached).
// Level 1 declares 5 ducks: 3 fists, a group without a duck id, and two
// ducks without a weapon (counted, never spawned).
constexpr const char* C_Levels = R"([
 {"Id": 901001, "AttrFactor": 1.5, "RewardCoinCnt": 11,
  "NPC1Id": 1001, "NPC1Cnt": 3, "NPC1Weapon": 101001,
  "NPC2Id": 0, "NPC2Cnt": 9, "NPC2Weapon": 101001,
  "NPC3Id": 1002, "NPC3Cnt": 2, "NPC3Weapon": 0},
 {"Id": 901002, "AttrFactor": 2.0, "RewardCoinCnt": 22, "RecommendWeapon": 201,
  "NPC1Id": 1001, "NPC1Cnt": 2, "NPC1Weapon": 201001},
 {"Id": 901004, "AttrFactor": 1.0, "RewardCoinCnt": 44,
  "NPC1Id": 1001, "NPC1Cnt": 1, "NPC1Weapon": 101001}
])";
constexpr const char* C_Boss = R"([{"Id": 901, "MaxHp": 500, "Atk": 10, "AttackCd": 1.25}])";
// The two win rewards differ from each other and from the level rewards 11, 22 and 44, so a coin
// total shows what was paid: 11 + 22 + 300 = 333 is both levels and a first win.
constexpr const char* C_Chapter = R"([{"Id": 901, "FirstWinCoinCnt": 300, "NormalWinCoinCnt": 50}])";
}  // namespace

void ChapterTest::SetUp() {
  dbtest::EngineTest::SetUp();
  // Stored values go before DataMgr and PveData load, so nothing saved by an earlier test is read.
  eng::Prefs::DeleteAll();
  game::CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
  // Needs the tables loaded just above, since AddRows extends the existing rows and asserts that
  // the table is there.
  AddRows<game::PveLevelCfgCategory>(C_Levels);
  AddRows<game::PveBossCfgCategory>(C_Boss);
  AddRows<game::PveCfgCategory>(C_Chapter);
  game::DataMgr::Instance()->Load();
  game::PveData::Instance()->Load();

  auto* ground = eng::GameObject::Create("Ground");
  ground->SetLayer(eng::Layers::NameToLayer("Ground"));
  // The box is 1 high and centred at -0.5, which puts its top at y = 0, where the fighters' feet
  // are.
  ground->GetTransform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<eng::BoxCollider>()->Size = {80, 1, 80};
  eng::GameObject::Create("Fx")->AddComponent<game::EffectService>();

  Logic = eng::GameObject::Create("Logic")->AddComponent<game::PveLogic>();
  Wnd = eng::GameObject::Create("Hud")->AddComponent<RecordingMainWnd>();
  Logic->SetMainWnd(Wnd);
  MakeSpawnPoints();
  game::ActorRoot* player = MakeFighter("Player", {0, 0, 0});
  player->GetGameObject()->AddComponent<game::MasterAgent>();
  player->GetGameObject()->AddComponent<game::ActorSkill>();
  // Handed over only once the agent and skill components are on the player.
  Logic->SetMaster(player);
  Logic->SetBoss(MakeBoss());
}

void ChapterTest::MakeSpawnPoints() {
  auto* root = eng::GameObject::Create("NpcPoints");
  for (int type : {100, 200}) {
    auto* group = eng::GameObject::Create(std::to_string(type), root->GetTransform());
    for (int i = 0; i < 3; ++i) {
      auto* p = eng::GameObject::Create("P" + std::to_string(i), group->GetTransform());
      // Group 100 stands at x = -5 and group 200 at x = 5, both at z = 4, 5 and 6, so a duck's
      // side tells its group.
      p->GetTransform()->SetPosition({type == 100 ? -5.f : 5.f, 0, 4.f + static_cast<float>(i)});
    }
  }
  // Added after the groups and their points exist, so it never sees an empty root.
  Points = root->AddComponent<game::PveNpcPoints>();
  Logic->NpcPoints = eng::Ref<game::PveNpcPoints>(Points);  // as the scene hands them over
}

// Makes the body shared by player and boss; the caller adds the agent and the skills. The capsule
// is 0.9 high around a centre at 0.45, so it reaches down exactly to pos.
game::ActorRoot* ChapterTest::MakeFighter(const std::string& name, eng::Vec3 pos) {
  auto* go = eng::GameObject::Create(name);
  go->SetLayer(eng::Layers::NameToLayer("Player"));
  go->GetTransform()->SetPosition(pos);
  auto* rb = go->AddComponent<eng::Rigidbody>();
  rb->Mass = 100;
  rb->Drag = 2.5f;
  // Keeps the body upright in collisions while leaving it free to turn about the vertical axis.
  rb->Constraints = eng::RigidbodyConstraints::FreezeRotationX | eng::RigidbodyConstraints::FreezeRotationZ;
  auto* cap = go->AddComponent<eng::CapsuleCollider>();
  cap->Radius = 0.3f;
  cap->Height = 0.9f;
  cap->Center = {0, 0.45f, 0};
  auto* src = go->AddComponent<eng::AudioSource>();
  auto* root = go->AddComponent<game::ActorRoot>();
  go->AddComponent<game::ActorAudio>()->Source = eng::Ref<eng::AudioSource>(src);
  return root;
}

game::ActorRoot* ChapterTest::MakeBoss(eng::Vec3 pos) {
  game::ActorRoot* b = MakeFighter("Boss", pos);
  b->GetGameObject()->AddComponent<game::BossAgent>();
  b->GetGameObject()->AddComponent<game::ActorSkill>();
  b->CurWeaponId = 701;
  return b;
}

// Capturing the handle by reference is fine because StepUntil finishes before this function
// returns.
void ChapterTest::Run(eng::Routine r, int maxFrames) {
  eng::RoutineHandle h = Logic->StartRoutine(std::move(r));
  ASSERT_TRUE(dbtest::StepUntil([&] { return !h.IsRunning(); }, maxFrames));
}

// The player's routine must end before the level's begins, which is why each goes through its own
// Run.
void ChapterTest::StartFresh(int pveId) {
  Logic->SetPveId(pveId);
  Run(Logic->LoadMasterSession());
  Run(Logic->EnterStateSession(1));
}

void ChapterTest::StartContinued(int pveId, int level) {
  Logic->SetPveId(pveId);
  Run(Logic->LoadMasterByCache());
  Run(Logic->EnterStateSession(level));
}

void ChapterTest::KillLevel() {
  ASSERT_TRUE(Logic->IsLevelRunning());
  // Remembered before the kills, because the controller may move to the next level and refill
  // NPCList between two checks. Waiting for an empty list alone could then miss the change.
  const int level = Logic->CurLevelId();
  for (auto& ref : Logic->NPCList)
    if (game::ActorRoot* npc = ref.Get(); npc && !npc->IsDying) npc->ForceDie();
  ASSERT_TRUE(dbtest::StepUntil([&] { return Logic->NPCList.empty() || Logic->CurLevelId() != level; }, 400));
}

void ChapterTest::KillBoss() {
  game::ActorRoot* boss = Logic->Boss();
  ASSERT_NE(boss, nullptr);
  boss->ForceDie();
  // The controller letting go of its boss marks the end of the death, not the call to ForceDie.
  ASSERT_TRUE(dbtest::StepUntil([&] { return Logic->Boss() == nullptr; }, 400));
}

void ChapterTest::KillMaster() {
  game::ActorRoot* m = Logic->Master();
  ASSERT_NE(m, nullptr);
  m->ForceDie();
  ASSERT_TRUE(dbtest::StepUntil([&] { return !Logic->IsLevelRunning(); }, 400));
}

bool ChapterTest::WaitRunning(int maxFrames) {
  return dbtest::StepUntil([&] { return Logic->IsLevelRunning(); }, maxFrames);
}

// Gives null both when the boss is gone and when its agent is of another type.
game::BossAgent* ChapterTest::BossAgentOf() const {
  game::ActorRoot* b = Logic->Boss();
  return b ? dynamic_cast<game::BossAgent*>(b->BossAgent.Get()) : nullptr;
}

}  // namespace chaptest
