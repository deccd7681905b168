// EffectService: reuse per path, failed loads, looping attached effects,
// game-time expiry (frozen at time scale 0), teardown.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/foundation/ObjectPool.h"
#include "game/ui/EffectService.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;
using game::EffectService;
using game::FXItem;

// Each test gets a fresh service on its own object. Effects played at a position become its
// children; attached ones hang under the given transform while they play.
class EffectServiceTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    svc = GameObject::Create("EffectService")->AddComponent<EffectService>();
  }
  // The effect objects currently parented under the service, active or not.
  std::vector<GameObject*> Children() {
    std::vector<GameObject*> out;
    for (Transform* t : svc->GetTransform()->Children()) out.push_back(t->GetGameObject());
    return out;
  }
  EffectService* svc = nullptr;
};

TEST_F(EffectServiceTest, ExpiredEffectsOfAPathAreReusedInTurn) {
  EXPECT_EQ(EffectService::Instance(), svc);
  svc->PlayFX("Hit100", Vec3(1, 2, 3), 0.4f, 2.f);
  dbtest::StepFrames(4);  // 0.1 s later
  svc->PlayFX("Hit100", Vec3(-1, 0, 0), 0.4f, 1.f);
  ASSERT_EQ(svc->PlayingCount(), 2);
  auto kids = Children();
  ASSERT_EQ(kids.size(), 2u);
  GameObject* first = kids[0];
  GameObject* second = kids[1];
  EXPECT_EQ(first->GetTransform()->Position(), Vec3(1, 2, 3));
  EXPECT_EQ(first->GetTransform()->LocalScale(), Vec3(2));
  EXPECT_TRUE(first->GetComponentInChildren<ParticleSystem>()->IsAlive());

  // The second has had 13 frames of 0.025 s, 0.325 s of its 0.4 s; the four frames further down
  // take it to 0.425 s.
  dbtest::StepFrames(13);  // 0.425 s after the first: it expired, the second not yet
  EXPECT_EQ(svc->PlayingCount(), 1);
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_EQ(svc->ReusableCount("Hit100"), 1);
  dbtest::StepFrames(4);
  EXPECT_EQ(svc->PlayingCount(), 0);
  EXPECT_EQ(svc->ReusableCount("Hit100"), 2);
  EXPECT_FALSE(second->ActiveSelf());

  // The next two requests take the kept objects, oldest first, with no load.
  svc->PlayFX("Hit100", Vec3(5, 0, 0), 0.4f, 1.f);
  svc->PlayFX("Hit100", Vec3(6, 0, 0), 0.4f, 1.f);
  // Kept effects stay parented here while inactive, so a third child would mean that a new copy
  // was made.
  EXPECT_EQ(Children().size(), 2u);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_TRUE(second->ActiveSelf());
  EXPECT_EQ(first->GetTransform()->Position(), Vec3(5, 0, 0));
  EXPECT_EQ(first->GetTransform()->LocalScale(), Vec3(1));
  EXPECT_EQ(svc->ReusableCount("Hit100"), 0);
  dbtest::StepFrames(1);
  auto* ps = first->GetComponentInChildren<ParticleSystem>();
  EXPECT_GT(ps->ParticleCount(), 0) << "a reused effect plays again from its start";
  // One frame has passed since the restart, so about 0.025 s is expected; a value near 0.4 would
  // mean the effect went on from its old run.
  EXPECT_LT(ps->PlaybackTime(), 0.05f);
}

TEST_F(EffectServiceTest, MissingTemplateLogsEveryTimeAndIsLoadedOnce) {
  LogCapture log;
  svc->PlayFX("NoSuchEffect", Vec3(0), 1, 1);
  // The failed load is remembered as a cache entry, so the second request needs no new load but
  // still logs and returns null.
  EXPECT_TRUE(svc->IsTemplateCached("NoSuchEffect"));
  EXPECT_EQ(svc->PlayFX("NoSuchEffect", svc->GetTransform(), -1, 1), nullptr);
  EXPECT_EQ(log.Count("NoSuchEffect"), 2);
  EXPECT_EQ(svc->PlayingCount(), 0);
  EXPECT_TRUE(Children().empty());
}

TEST_F(EffectServiceTest, LoopingAttachedEffectStaysUntilDestroyedAndIsNotReused) {
  auto* boss = GameObject::Create("Boss");
  boss->GetTransform()->SetPosition({3, 0, 4});
  // A negative lifetime marks the effect as looping, so it does not expire by itself.
  FXItem* fx = svc->PlayFX("FX_Chase", boss->GetTransform(), -1, 1.5f);
  ASSERT_NE(fx, nullptr);
  EXPECT_TRUE(fx->IsLoop);
  EXPECT_EQ(fx->Path, "FX_Chase");
  GameObject* go = fx->ItemGo.Get();
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetTransform()->Parent(), boss->GetTransform());
  EXPECT_EQ(go->GetTransform()->LocalPosition(), Vec3(0));
  EXPECT_EQ(go->GetTransform()->LocalScale(), Vec3(1.5f));
  dbtest::StepFrames(400);  // ten seconds
  EXPECT_EQ(svc->PlayingCount(), 1);
  EXPECT_TRUE(go->ActiveSelf());
  boss->GetTransform()->SetPosition({0, 0, 0});
  EXPECT_EQ(go->GetTransform()->Position(), Vec3(0)) << "it moves with its root";

  // The FXItem record goes back to a shared generic pool, while the looping effect's game object
  // is destroyed. Other users may have left records in that pool, so the test compares with the
  // count taken here.
  int idleBefore = game::GenericPool<FXItem>::Pool().countInactive();
  svc->DestoryFxItem(fx);
  EXPECT_EQ(svc->PlayingCount(), 0);
  EXPECT_EQ(svc->ReusableCount("FX_Chase"), 0);
  EXPECT_EQ(game::GenericPool<FXItem>::Pool().countInactive(), idleBefore + 1);
  // Made after the call, so this needs the object to outlive it: destruction is done by the next
  // frame, when the reference turns empty.
  Ref<GameObject> ref(go);
  dbtest::StepFrames(1);
  EXPECT_FALSE(ref) << "destroyed, not kept for reuse";
  // The pointer now names an idle record in the pool. The count must not grow again, since a
  // record returned twice could be handed to two effects.
  svc->DestoryFxItem(fx);  // a second call finds nothing to do
  svc->DestoryFxItem(nullptr);
  EXPECT_EQ(game::GenericPool<FXItem>::Pool().countInactive(), idleBefore + 1);
}

TEST_F(EffectServiceTest, EffectsFreezeWhileTheTimeScaleIsZero) {
  auto* host = GameObject::Create("Host");
  FXItem* fx = svc->PlayFX("FX_SuckBlood", host->GetTransform(), 2, 1);
  // Uses 0.2 s of the 2 s lifetime, so 1.8 s are left when time stops, and the 80 frames at the
  // end, 2 s, are enough to expire it.
  dbtest::StepFrames(8);
  auto* ps = fx->ItemGo->GetComponentInChildren<ParticleSystem>();
  int count = ps->ParticleCount();
  ASSERT_GT(count, 0);
  Vec3 p0 = ps->Particles()[0].Position;
  float left = fx->LifeTime;
  Time::SetTimeScale(0);
  dbtest::StepFrames(200);  // five real seconds
  EXPECT_EQ(svc->PlayingCount(), 1);
  EXPECT_FLOAT_EQ(fx->LifeTime, left);
  EXPECT_EQ(ps->ParticleCount(), count);
  EXPECT_EQ(ps->Particles()[0].Position, p0);
  Time::SetTimeScale(1);
  dbtest::StepFrames(80);
  EXPECT_EQ(svc->PlayingCount(), 0);
  EXPECT_EQ(svc->ReusableCount("FX_SuckBlood"), 1);
  // The kept copy went back under the service, safe from its old host.
  World::Destroy(host);
  dbtest::StepFrames(1);
  EXPECT_EQ(svc->ReusableCount("FX_SuckBlood"), 1);
}

TEST_F(EffectServiceTest, DestroyingTheServiceDestroysItsEffects) {
  auto* host = GameObject::Create("Host");
  FXItem* fx = svc->PlayFX("FX_Chase", host->GetTransform(), -1, 1);
  // The attached effect sits under the host, so destroying the service's own object does not reach
  // it through the hierarchy; the service has to destroy it itself.
  Ref<GameObject> attached(fx->ItemGo.Get());
  svc->PlayFX("Hit200", Vec3(0), 0.4f, 1);
  World::Destroy(svc->GetGameObject());
  dbtest::StepFrames(2);
  EXPECT_FALSE(attached);
  EXPECT_EQ(EffectService::Instance(), nullptr);
  EXPECT_EQ(host->GetTransform()->ChildCount(), 0);
}

}  // namespace
