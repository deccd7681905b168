#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

// Writes into its own member, so a call on a freed listener is caught by the
// sanitizers as well as by the log.
class Listener : public Component {
 public:
  std::vector<std::string>* Log = nullptr;
  std::string Tag;
  void Heard() { Log->push_back(Tag); }
};

class EventTest : public dbtest::EngineTest {};

TEST_F(EventTest, UnsubscribeDuringARaiseTakesEffectAtOnce) {
  Event<> evt;
  std::vector<std::string> log;
  Subscription a, b, c;
  a = evt.Subscribe([&] {
    log.push_back("a");
    b.Reset();  // an earlier handler ends a later one
    a.Reset();  // and itself, while it runs
  });
  b = evt.Subscribe([&] { log.push_back("b"); });
  c = evt.Subscribe([&] { log.push_back("c"); });
  evt.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
  EXPECT_FALSE(a.Active());
  EXPECT_FALSE(b.Active());
  EXPECT_EQ(evt.Count(), 1);
  log.clear();
  evt.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"c"}));
}

TEST_F(EventTest, HandlersAddedDuringARaiseJoinTheNextOne) {
  Event<int> evt;
  std::vector<int> seen;
  std::vector<Subscription> late;
  Subscription first = evt.Subscribe([&](int v) {
    seen.push_back(v);
    if (late.empty()) late.push_back(evt.Subscribe([&](int w) { seen.push_back(w * 10); }));
    if (v == 1) evt.Invoke(2);  // nested raise: the newcomer still waits
  });
  evt.Invoke(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  seen.clear();
  evt.Invoke(3);
  EXPECT_EQ(seen, (std::vector<int>{3, 30}));
}

TEST_F(EventTest, AnOwnerDestroyedDuringARaiseIsNotCalled) {
  // The subscription is kept outside the owner: only the owner check stands
  // between the raise and a dead `this`.
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
    Event<> evt;
    std::vector<std::string> log;
    auto* killer = GameObject::Create("killer")->AddComponent<Listener>();
    auto* victim = GameObject::Create("victim")->AddComponent<Listener>();
    killer->Log = victim->Log = &log;
    killer->Tag = "killer";
    victim->Tag = "victim";
    Subscription k = evt.Subscribe(killer, [&, target = Ref<Listener>(victim)] {
      killer->Heard();
      if (!target) return;
      if (immediate)
        World::DestroyImmediate(target->GetGameObject());
      else
        World::Destroy(target->GetGameObject());
    });
    Subscription v = evt.Subscribe(victim, [victim] { victim->Heard(); });
    evt.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"killer"}));
    EXPECT_FALSE(v.Active());
    EXPECT_EQ(evt.Count(), 1);
    dbtest::StepFrames(1);
    log.clear();
    evt.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"killer"}));
  }
}

TEST_F(EventTest, EventMayDieBeforeItsSubscriptionsOrDuringItsRaise) {
  int calls = 0;
  Subscription kept, moved;
  {
    Event<> evt;
    kept = evt.Subscribe([&] { ++calls; });
    Subscription tmp = evt.Subscribe([&] { ++calls; });
    moved = std::move(tmp);  // the moved-from one ends nothing when it goes
    evt.Invoke();
  }
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(kept.Active());
  kept.Reset();  // the event is gone: nothing to do, nothing touched

  // A handler that destroys the event's holder; the raise finishes safely.
  auto holder = std::make_unique<Event<>>();
  std::vector<Subscription> subs;
  calls = 0;
  subs.push_back(holder->Subscribe([&] {
    ++calls;
    holder.reset();
  }));
  subs.push_back(holder->Subscribe([&] { ++calls; }));
  holder->Invoke();
  EXPECT_FALSE(holder);
  EXPECT_EQ(calls, 2);
  subs.clear();
}

TEST_F(EventTest, MovingOrDestroyingASubscriptionEndsItOnce) {
  Event<> evt;
  int calls = 0;
  Subscription a = evt.Subscribe([&] { ++calls; });
  Subscription b = std::move(a);
  evt.Invoke();
  EXPECT_EQ(calls, 1);
  {
    Subscription c = std::move(b);
  }
  evt.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(evt.Count(), 0);
  Subscription d = evt.Subscribe([&] { ++calls; });
  d = evt.Subscribe([&] { calls += 10; });  // assigning over one ends it
  evt.Invoke();
  EXPECT_EQ(calls, 11);
}

}  // namespace
