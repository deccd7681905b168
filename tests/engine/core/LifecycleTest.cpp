#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

// Shared by all Probe instances and outlives each test, so the fixture empties it in SetUp.
std::vector<std::string> g_calls;

class Probe : public Component {
 public:
  std::string Tag = "p";
  void Awake() override { g_calls.push_back(Tag + ".Awake"); }
  void OnEnable() override { g_calls.push_back(Tag + ".OnEnable"); }
  void Start() override { g_calls.push_back(Tag + ".Start"); }
  void Update() override { g_calls.push_back(Tag + ".Update"); }
  void FixedUpdate() override { g_calls.push_back(Tag + ".FixedUpdate"); }
  void LateUpdate() override { g_calls.push_back(Tag + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(Tag + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(Tag + ".OnDestroy"); }
  static void Reflect(TypeInfo& t) { t.Field("Tag", &Probe::Tag); }
};
DB_REGISTER_COMPONENT(Probe);

class LifecycleTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, so anything logged while it sets up is wiped by the clear.
    dbtest::EngineTest::SetUp();
    g_calls.clear();
  }
};

TEST_F(LifecycleTest, CreatedBeforeEnabledBeforeStartOnFirstFrame) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Probe>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  g_calls.clear();
  dbtest::StepFrames(1);
  // Guards the fixed indices below, since reading past a short log would be undefined.
  ASSERT_GE(g_calls.size(), 3u);
  EXPECT_EQ(g_calls[0], "p.Start");
  // 1/40 s frames with a 0.02 s step: one fixed step in the first frame.
  EXPECT_EQ(g_calls[1], "p.FixedUpdate");
  EXPECT_EQ(g_calls[2], "p.Update");
  EXPECT_EQ(g_calls.back(), "p.LateUpdate");
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesReadAbsent) {
  auto* go = GameObject::Create("a");
  auto* p = go->AddComponent<Probe>();
  Ref<GameObject> ref(go);
  Ref<Probe> pref(p);
  // Uses up Start and the first updates, so that after the clear only calls caused by the destroy
  // can appear.
  dbtest::StepFrames(1);
  g_calls.clear();
  World::Destroy(go);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  EXPECT_TRUE(g_calls.empty());
  dbtest::StepFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(pref);
  // No Update after Destroy was asked for; disable comes before destroy.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallsUntilActivated) {
  auto* parent = GameObject::Create("parent");
  parent->SetActive(false);
  // The child's own flag stays true, but the inactive parent makes it inactive in the hierarchy,
  // and that holds back even Awake.
  auto* child = GameObject::Create("child", parent->GetTransform());
  child->AddComponent<Probe>();
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  dbtest::StepFrames(2);
  EXPECT_TRUE(g_calls.empty());
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(g_calls.back(), "p.OnDisable");
}

// Counts before it waits, so the first increment happens inside StartRoutine. The pointer is used
// again after every wait, so the int has to outlive the routine.
Routine CountFrames(int* n) {
  while (true) {
    ++*n;
    co_await NextFrame();
  }
}

TEST_F(LifecycleTest, RoutineOnDestroyedComponentNeverResumes) {
  auto* go = GameObject::Create("a");
  auto* p = go->AddComponent<Probe>();
  int n = 0;
  p->StartRoutine(CountFrames(&n));
  EXPECT_EQ(n, 1);  // runs at once up to its first wait
  dbtest::StepFrames(3);
  // One from the start plus one for each of the three frames.
  EXPECT_EQ(n, 4);
  World::Destroy(go);
  dbtest::StepFrames(3);
  EXPECT_EQ(n, 5);  // resumed once more in the frame of the destroy, then never
  EXPECT_EQ(RoutineScheduler::Count(), 0);
}

}  // namespace

namespace {

class PauseProbe : public eng::Component {
 public:
  std::vector<std::string> Seen;
  void OnApplicationPause(bool p) override { Seen.push_back(p ? "pause" : "resume"); }
  void OnApplicationFocus(bool f) override { Seen.push_back(f ? "focus" : "blur"); }
};
DB_REGISTER_COMPONENT(PauseProbe);

TEST_F(LifecycleTest, PauseAndFocusNoticesReachActiveComponents) {
  auto* a = eng::GameObject::Create("a")->AddComponent<PauseProbe>();
  auto* b = eng::GameObject::Create("b")->AddComponent<PauseProbe>();
  // Deactivated before any event is sent, so its list has to stay empty.
  b->GetGameObject()->SetActive(false);
  dbtest::StepFrames(1);
  // The SDL window events arrive through the loop's event pump.
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // SDL copies the event into its queue, so the same struct can be changed and pushed again.
  SDL_PushEvent(&ev);
  ev.window.event = SDL_WINDOWEVENT_MINIMIZED;
  SDL_PushEvent(&ev);
  ev.window.event = SDL_WINDOWEVENT_RESTORED;
  SDL_PushEvent(&ev);
  dbtest::StepFrames(1);
  // Focus lost gives blur, minimized gives pause and restored gives resume, all three handled in
  // one frame in the order they were pushed.
  EXPECT_EQ(a->Seen, (std::vector<std::string>{"blur", "pause", "resume"}));
  EXPECT_TRUE(b->Seen.empty());
}

// Records into a list that outlives the world Shutdown clears.
class QuitProbe : public eng::Component {
 public:
  static inline std::vector<std::string> Seen;
  void OnApplicationQuit() override { Seen.push_back(GetGameObject()->Name() + " quit"); }
  void OnDestroy() override { Seen.push_back(GetGameObject()->Name() + " destroyed"); }
};
DB_REGISTER_COMPONENT(QuitProbe);

TEST_F(LifecycleTest, ShutdownTellsActiveComponentsOfTheQuitBeforeClearingTheWorld) {
  QuitProbe::Seen.clear();
  eng::GameObject::Create("a")->AddComponent<QuitProbe>();
  eng::GameObject::Create("b")->AddComponent<QuitProbe>()->GetGameObject()->SetActive(false);
  dbtest::StepFrames(1);
  const eng::EngineOptions options = eng::Engine::Options();
  eng::Engine::Shutdown();
  ASSERT_TRUE(eng::Engine::Init(options));
  ASSERT_FALSE(QuitProbe::Seen.empty());
  EXPECT_EQ(QuitProbe::Seen.front(), "a quit");
  EXPECT_EQ(std::count(QuitProbe::Seen.begin(), QuitProbe::Seen.end(), "b quit"), 0);
}

}  // namespace

namespace {

// A type with no frame hooks of its own, and one built on it that has them:
// the passes skip the first once its empty defaults ran, never the second.
class Quiet : public Component {};
DB_REGISTER_COMPONENT(Quiet);
class Busy : public Quiet {
 public:
  int Updates = 0, Fixed = 0, Late = 0;
  void Update() override { ++Updates; }
  void FixedUpdate() override { ++Fixed; }
  void LateUpdate() override { ++Late; }
};
DB_REGISTER_COMPONENT(Busy);

TEST_F(LifecycleTest, ATypeWithoutFrameHooksIsSkippedAndOneBuiltOnItIsNot) {
  GameObject::Create("q")->AddComponent<Quiet>();
  dbtest::StepFrames(3);  // the defaults have run and are known now
  auto* before = GameObject::Create("b1")->AddComponent<Busy>();
  GameObject::Create("q2")->AddComponent<Quiet>();
  auto* after = GameObject::Create("b2")->AddComponent<Busy>();
  dbtest::StepFrames(4);
  for (Busy* b : {before, after}) {
    EXPECT_EQ(b->Updates, 4);
    EXPECT_EQ(b->Late, 4);
    EXPECT_GE(b->Fixed, 4);  // 0.02 s steps in 1/40 s frames
  }
  EXPECT_NE(before->Type(), nullptr);
  EXPECT_FALSE(before->Type()->SkipsHook(FrameHook::Update));
}

// Components that come and go while a pass runs: one added in an Update
// starts next frame before its first Update; one destroyed at once by an
// earlier component gets no call; the rest keep the order they were added
// in, also after the end of the frame has closed the gaps.
class Churner : public Component {
 public:
  Component* Victim = nullptr;
  bool Spawned = false;
  void Update() override {
    g_calls.push_back("c.Update");
    if (Spawned) return;
    Spawned = true;
    World::DestroyImmediate(Victim);
    GameObject::Create("late")->AddComponent<Probe>()->Tag = "late";
  }
};
DB_REGISTER_COMPONENT(Churner);

TEST_F(LifecycleTest, ComponentsAddedOrDestroyedDuringAPassKeepTheOrder) {
  auto* first = GameObject::Create("a")->AddComponent<Probe>();
  first->Tag = "a";
  auto* churn = GameObject::Create("c")->AddComponent<Churner>();
  GameObject::Create("q")->AddComponent<Quiet>();
  auto* victim = GameObject::Create("v")->AddComponent<Probe>();
  victim->Tag = "v";
  GameObject::Create("z")->AddComponent<Probe>()->Tag = "z";
  churn->Victim = victim;
  dbtest::StepFrames(1);
  auto updates = [] {
    std::vector<std::string> u;
    for (auto& c : g_calls)
      if (c.ends_with(".Update") || c.ends_with(".Start")) u.push_back(c);
    g_calls.clear();
    return u;
  };
  EXPECT_EQ(updates(), (std::vector<std::string>{"a.Start", "v.Start", "z.Start", "a.Update", "c.Update",
                                                 "z.Update"}));
  dbtest::StepFrames(1);
  EXPECT_EQ(updates(), (std::vector<std::string>{"late.Start", "a.Update", "c.Update", "z.Update", "late.Update"}));
  dbtest::StepFrames(1);
  EXPECT_EQ(updates(), (std::vector<std::string>{"a.Update", "c.Update", "z.Update", "late.Update"}));
}

}  // namespace
