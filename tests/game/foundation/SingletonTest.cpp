/*
 * Tests the life cycle of plain and component singletons and their registry, SingletonManager.
 * GetInstance creates and registers an object on first use, and component singletons share one
 * holder object that survives scene loads. Initialize may refuse, which leaves nothing registered.
 * Clear tears everything down, and the Uninitialize overrides write their names to a global list
 * so that the order can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/foundation/ComponentSingleton.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/SingletonManager.h"
#include "support/TestEnv.h"

using namespace game;

namespace {

std::vector<std::string> g_teardown;

class PlainA : public Singleton<PlainA> {
 public:
  void Uninitialize() override { g_teardown.push_back("PlainA"); }
};
class PlainB : public Singleton<PlainB> {
 public:
  void Uninitialize() override { g_teardown.push_back("PlainB"); }
};
class Refusing : public Singleton<Refusing> {
 public:
  bool Initialize() override { return false; }
};
class CompA : public ComponentSingleton<CompA> {
 public:
  void Uninitialize() override { g_teardown.push_back("CompA"); }
};
class CompB : public ComponentSingleton<CompB> {
 public:
  void Uninitialize() override { g_teardown.push_back("CompB"); }
};
class CompRefusing : public ComponentSingleton<CompRefusing> {
 public:
  bool Initialize() override { return false; }
};
DB_REGISTER_COMPONENT(CompA);
DB_REGISTER_COMPONENT(CompB);
DB_REGISTER_COMPONENT(CompRefusing);

class SingletonTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    SingletonManager::Clear();
    // Clear marks the holder for destruction, and the object itself goes when a frame ends.
    dbtest::StepFrames(1);
    // Emptied after Clear, since Clear may itself run Uninitialize on leftovers and add their
    // names.
    g_teardown.clear();
  }
  void TearDown() override {
    SingletonManager::Clear();
    dbtest::EngineTest::TearDown();
  }
};

TEST_F(SingletonTest, CreatedOnceOnFirstUse) {
  EXPECT_FALSE(PlainA::IsValidate());
  PlainA* a = PlainA::GetInstance();
  EXPECT_TRUE(PlainA::IsValidate());
  EXPECT_EQ(a, PlainA::Instance());
  EXPECT_EQ(a->SingletonState, SingletonStateEnum::Normal);

  EXPECT_FALSE(CompA::IsValidate());
  CompA* c = CompA::GetInstance();
  EXPECT_EQ(c, CompA::Instance());
  EXPECT_EQ(c->GetGameObject()->Name(), "配置档数据档");
  EXPECT_EQ(c->GetGameObject()->SceneIndex(), -1);  // kept across loads
  EXPECT_EQ(CompB::GetInstance()->GetGameObject(), c->GetGameObject());
}

TEST_F(SingletonTest, DestroyInstanceThenGetGivesAFreshObject) {
  auto old = PlainA::InstancePtr();
  PlainA::GetInstance();
  // Holding the pointer keeps the old object alive past DestroyInstance. Its state can then still
  // be read, and the fresh object can't be given the same address, which would spoil the
  // comparison below.
  old = PlainA::InstancePtr();
  PlainA::DestroyInstance();
  EXPECT_EQ(old->SingletonState, SingletonStateEnum::Undefine);
  EXPECT_FALSE(PlainA::IsValidate());
  PlainA* fresh = PlainA::GetInstance();
  EXPECT_NE(fresh, old.get());
  EXPECT_EQ(fresh->SingletonState, SingletonStateEnum::Normal);

  CompA* c = CompA::GetInstance();
  eng::Ref<CompA> ref(c);
  CompA::DestroyInstance();
  // The component is still readable here because its destruction takes effect at the end of the
  // frame, which the next step runs.
  EXPECT_EQ(c->SingletonState, SingletonStateEnum::Undefine);
  dbtest::StepFrames(1);
  EXPECT_FALSE(ref);  // the component is gone, the holder stays
  EXPECT_TRUE(SingletonManager::HasHolder());
  EXPECT_NE(CompA::GetInstance(), nullptr);
}

TEST_F(SingletonTest, RefusedCreationLeavesNothingRegistered) {
  EXPECT_EQ(Refusing::GetInstance(), nullptr);
  EXPECT_FALSE(Refusing::IsValidate());
  EXPECT_EQ(CompRefusing::GetInstance(), nullptr);
  EXPECT_FALSE(CompRefusing::IsValidate());
  EXPECT_TRUE(SingletonManager::Plain().empty());
  EXPECT_TRUE(SingletonManager::Components().empty());
  // The refused component was added to the holder before Initialize said no, so it needs a frame
  // to disappear.
  dbtest::StepFrames(1);
  EXPECT_EQ(SingletonManager::Holder()->GetComponent<CompRefusing>(), nullptr);
}

TEST_F(SingletonTest, AddRefusesAbsentAndDuplicates) {
  // The casts choose between the two Add overloads, as a bare nullptr would fit both.
  EXPECT_FALSE(SingletonManager::Add(static_cast<SingletonBase*>(nullptr)));
  EXPECT_FALSE(SingletonManager::Add(static_cast<ComponentSingletonBase*>(nullptr)));
  PlainA* a = PlainA::GetInstance();
  // GetInstance has already registered the object, so a second Add is refused and the count stays
  // at 1.
  EXPECT_FALSE(SingletonManager::Add(a));
  EXPECT_EQ(SingletonManager::Plain().size(), 1u);
  SingletonManager::Remove(static_cast<SingletonBase*>(nullptr));  // nothing happens
}

TEST_F(SingletonTest, ClearTearsDownInReverseOrderPlainFirstThenHolder) {
  CompA::GetInstance();
  PlainA::GetInstance();
  CompB::GetInstance();
  PlainB::GetInstance();
  eng::Ref<eng::GameObject> holder(SingletonManager::Holder());
  // Copied now because the holder is gone after the step below, and its id must still be compared
  // with that of the new holder.
  const uint64_t holderId = holder->InstanceId();
  SingletonManager::Clear();
  // Creation ran CompA, PlainA, CompB, PlainB. Each kind is undone newest first and the plain ones
  // go before the components, which gives this order.
  EXPECT_EQ(g_teardown, (std::vector<std::string>{"PlainB", "PlainA", "CompB", "CompA"}));
  EXPECT_FALSE(SingletonManager::HasHolder());
  dbtest::StepFrames(1);
  EXPECT_FALSE(holder);
  CompA* again = CompA::GetInstance();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->GetGameObject()->InstanceId(), holderId);
}

}  // namespace
