#include <gtest/gtest.h>

#include <vector>

#include "game/behaviour/BehaviourFixture.h"
#include "game/behaviour/NpcAgent.h"
#include "game/modes/common/LastDucksCall.h"

namespace {

class LastDucksCallTest : public behtest::BehaviourTest {};

// Down to its last two for five seconds, a wave calls them: they stop
// idling and walk half as fast again. More ducks up, a dying one, or a wave
// that only ever had two: no call.
TEST_F(LastDucksCallTest, TheLastTwoComeAfterFiveSeconds) {
  struct Case {
    const char* What;
    int Ducks, Dying, WaveTotal;
    bool Calls;
  } cases[] = {
      {"two left of eight", 2, 0, 8, true},
      {"one left", 1, 0, 8, true},
      {"three left", 3, 0, 8, false},
      {"three, one of them dying", 3, 1, 8, true},
      {"a wave of two", 2, 0, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    dbtest::ResetWorld();
    SetUp();
    MakePlayer({0, 0, -30});
    std::vector<eng::Ref<game::ActorRoot>> ducks;
    for (int i = 0; i < c.Ducks; ++i) {
      game::ActorRoot* d = MakeDuck({2.f * static_cast<float>(i), 0, 0});
      d->MoveSpeed = 20000;
      if (i < c.Dying) d->IsDying = true;
      ducks.emplace_back(d);
    }
    dbtest::StepFrames(1);
    game::LastDucksCall call;
    bool called = false;
    for (int frame = 0; frame < 199; ++frame) called |= call.Update(dbtest::C_FrameTime, ducks, c.WaveTotal);
    EXPECT_FALSE(called) << "before five seconds";
    called = call.Update(dbtest::C_FrameTime, ducks, c.WaveTotal);
    EXPECT_EQ(called, c.Calls);
    EXPECT_EQ(call.Called(), c.Calls);
    for (auto& d : ducks) {
      auto* agent = NpcOf(d.Get());
      const bool expect = c.Calls && !d->IsDying;
      EXPECT_EQ(agent->IsCalled(), expect);
      EXPECT_EQ(d->MoveSpeed, expect ? 30000 : 20000);
    }
    EXPECT_FALSE(call.Update(dbtest::C_FrameTime, ducks, c.WaveTotal)) << "once a wave";
  }
}

}  // namespace
