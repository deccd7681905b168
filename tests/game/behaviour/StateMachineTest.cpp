/*
 * Checks the bare state machine without a world or actors. Recorder states write each Enter,
 * Update and Exit into the Agent passed along with the call, and the test compares the whole list
 * at the end, so order and missing calls both count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/behaviour/StateMachine.h"

namespace {

enum class Kind { None, A, B, Unregistered };

struct Agent {
  std::vector<std::string> Seen;
};

class Recorder : public game::State<Agent, Kind> {
 public:
  explicit Recorder(std::string name) : _name(std::move(name)) {}
  void Enter(game::ActorRoot*, Agent* agent, const game::StateParam& param) override {
    // Only a string parameter is written down, so an empty one leaves plain "enter a".
    const auto* anim = std::get_if<std::string>(&param);
    agent->Seen.push_back("enter " + _name + (anim ? " " + *anim : ""));
  }
  void Update(game::ActorRoot*, Agent* agent, float dt) override {
    // Whole milliseconds keep the text exact: 0.025 becomes 25.
    agent->Seen.push_back("update " + _name + " " + std::to_string(static_cast<int>(dt * 1000)));
  }
  void Exit(game::ActorRoot*, Agent* agent) override { agent->Seen.push_back("exit " + _name); }

 private:
  std::string _name;
};

TEST(StateMachineTest, SwitchLeavesThenEntersAlsoTheSameStateAndStandsStillInAnUnknownOne) {
  game::StateMachine<Agent, Kind> m;
  m.Add(Kind::A, std::make_unique<Recorder>("a"));
  m.Add(Kind::B, std::make_unique<Recorder>("b"));
  Agent agent;
  m.Update(nullptr, &agent, 0.025f);  // nothing entered yet
  EXPECT_EQ(m.CurrentType(), Kind::None);
  m.Switch(nullptr, &agent, Kind::A, {});
  m.Update(nullptr, &agent, 0.025f);
  m.Switch(nullptr, &agent, Kind::A, std::string("behit2"));
  m.Switch(nullptr, &agent, Kind::B, {});
  EXPECT_EQ(m.Current(), m.Get(Kind::B));
  // Leaves b and enters nothing, but the unknown type is still remembered as current. The update
  // that follows does nothing, and the next switch has no state to exit, so "exit b" is followed
  // directly by "enter a".
  m.Switch(nullptr, &agent, Kind::Unregistered, {});
  EXPECT_EQ(m.CurrentType(), Kind::Unregistered);
  EXPECT_EQ(m.Current(), nullptr);
  m.Update(nullptr, &agent, 0.025f);
  m.Switch(nullptr, &agent, Kind::A, {});
  const std::vector<std::string> expected{"enter a", "update a 25", "exit a", "enter a behit2",
                                          "exit a",  "enter b",     "exit b", "enter a"};
  EXPECT_EQ(agent.Seen, expected);
}

}  // namespace
