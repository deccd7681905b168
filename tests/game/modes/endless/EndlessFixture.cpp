/*
 * Builds a playable endless fight in code and drives it by stepping frames. SetUp clears stored
 * state, loads the tables and calls MakeLogic, which ties a controller, a recording window and the
 * player together. The helpers work on the Logic and Wnd pointers set there, and a level must be
 * running, as it is after StartFresh, before KillWave is called. Waits are bounded by a frame
 * count, so a stuck fight fails the test instead of hanging it.
 */
#include "EndlessFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Prefs.h"
#include "game/actors/ActorAudio.h"
#include "game/actors/ActorSkill.h"
#include "game/actors/BuffCfgUtil.h"
#include "game/behaviour/MasterAgent.h"
#include "game/modes/endless/BattleOverParam.h"
#include "game/modes/endless/ToBattleParam.h"
#include "game/persistence/BattleCache.h"
#include "game/persistence/DataMgr.h"
#include "game/ui/EffectService.h"

namespace endlesstest {

void RecordingBattleWnd::ShowSelBuffPanel(const std::vector<game::BuffCfgEntry>& offer, SelBuffHandler handler) {
  ++Offers;
  LastOffer = offer;
  // An open offer parks its handler in Pending for the test to call later; LastPicked keeps its
  // former value.
  if (PickIdx < 0) {
    Pending = std::move(handler);
    return;
  }
  int idx = PickIdx;
  // The first row that meets either condition wins; with no match idx stays at PickIdx.
  for (int i = 0; i < static_cast<int>(offer.size()); ++i)
    if ((Prefer != game::BuffType::Cnt && offer[static_cast<size_t>(i)].BType == Prefer) ||
        (AvoidCoins && offer[static_cast<size_t>(i)].BType != game::BuffType::GotCoin)) {
      idx = i;
      break;
    }
  LastPicked = idx;
  handler(idx, PickMult);
}

void EndlessTest::SetUp() {
  dbtest::EngineTest::SetUp();
  // Emptied before DataMgr loads below, so values saved by an earlier test are gone by then.
  eng::Prefs::DeleteAll();
  game::ToBattleParam::Shared() = game::ToBattleParam{};
  game::CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
  game::BuffCfgUtil::ResetTypeTable();
  game::DataMgr::Instance()->Load();
  game::BattleCache::Instance()->CleanCache();

  auto* ground = eng::GameObject::Create("Ground");
  ground->SetLayer(eng::Layers::NameToLayer("Ground"));
  // One unit thick and centred at -0.5, so the top face lies at y = 0, where the player's capsule
  // (centre 0.45, height 0.9) has its lower end.
  ground->GetTransform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<eng::BoxCollider>()->Size = {80, 1, 80};
  eng::GameObject::Create("Fx")->AddComponent<game::EffectService>();
  MakeLogic();
}

void EndlessTest::TearDown() {
  game::BuffCfgUtil::ResetTypeTable();
  dbtest::EngineTest::TearDown();
}

void EndlessTest::MakeLogic() {
  Logic = eng::GameObject::Create("Logic")->AddComponent<game::BattleLogic>();
  Wnd = eng::GameObject::Create("Hud")->AddComponent<RecordingBattleWnd>();
  Logic->SetBattleWnd(Wnd);
  Logic->SetMaster(MakePlayer());
}

game::ActorRoot* EndlessTest::MakePlayer() {
  auto* go = eng::GameObject::Create("Master");
  go->SetLayer(eng::Layers::NameToLayer("Player"));
  auto* rb = go->AddComponent<eng::Rigidbody>();
  rb->Mass = 100;
  rb->Drag = 2.5f;
  rb->Constraints = eng::RigidbodyConstraints::FreezeRotationX | eng::RigidbodyConstraints::FreezeRotationZ;
  auto* cap = go->AddComponent<eng::CapsuleCollider>();
  cap->Radius = 0.3f;
  cap->Height = 0.9f;
  cap->Center = {0, 0.45f, 0};
  auto* src = go->AddComponent<eng::AudioSource>();
  auto* root = go->AddComponent<game::ActorRoot>();
  go->AddComponent<game::ActorAudio>()->Source = eng::Ref<eng::AudioSource>(src);
  go->AddComponent<game::MasterAgent>();
  go->AddComponent<game::ActorSkill>();
  return root;
}

// A failed ASSERT leaves only this helper: after a timeout the caller carries on with its next
// line.
void EndlessTest::Run(eng::Routine r, int maxFrames) {
  eng::RoutineHandle h = Logic->StartRoutine(std::move(r));
  ASSERT_TRUE(dbtest::StepUntil([&] { return !h.IsRunning(); }, maxFrames));
}

void EndlessTest::StartFresh() {
  Run(Logic->LoadMasterSession());
  Run(Logic->EnterStateSession(1));
  ASSERT_TRUE(Logic->IsLevelRunning());
}

void EndlessTest::KillWave() {
  ASSERT_TRUE(Logic->IsLevelRunning());
  // Read before the kills, because a changed level id is the sign that the wave is over.
  const int level = Logic->CurLevelId();
  for (auto& ref : Logic->NPCList)
    if (game::ActorRoot* npc = ref.Get(); npc && !npc->IsDying) npc->ForceDie();
  ASSERT_TRUE(dbtest::StepUntil([&] { return Logic->CurLevelId() != level; }, 400));
}

void EndlessTest::KillMaster() {
  game::ActorRoot* m = Master();
  ASSERT_NE(m, nullptr);
  m->ForceDie();
  // Waits for the object to be switched off, not destroyed: m is still read on each poll.
  ASSERT_TRUE(dbtest::StepUntil([&] { return !m->GetGameObject()->ActiveSelf(); }, 400));
}

bool EndlessTest::WaitRunning(int maxFrames) {
  return dbtest::StepUntil([&] { return Logic->IsLevelRunning(); }, maxFrames);
}

}  // namespace endlesstest
