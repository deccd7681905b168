#pragma once
// The one state machine of the player, the ducks and the boss: one object per
// state type, made once per agent and keeping only its own timers. A state is
// entered with a StateParam, updated every running frame and exited when the
// machine leaves it; every hook gets the actor and its agent first.
//
// Switch always leaves the current state and enters the next, also when they
// are the same; the agent decides beforehand which switches it refuses.
#include <map>
#include <memory>
#include <utility>

#include "game/behaviour/StateParam.h"

namespace game {

class ActorRoot;

template <class Agent, class StateType>
class State {
 public:
  virtual ~State() = default;
  virtual void Enter(ActorRoot* actor, Agent* agent, const StateParam& param) {}
  virtual void Update(ActorRoot* actor, Agent* agent, float deltaT) {}
  virtual void Exit(ActorRoot* actor, Agent* agent) {}
};

// Base: the agent's own state base, a State<Agent, StateType> that may add
// hooks of that agent (the player's stick input, the duck's evaluation).
template <class Agent, class StateType, class Base = State<Agent, StateType>>
class StateMachine {
 public:
  void Add(StateType type, std::unique_ptr<Base> state) { _states[type] = std::move(state); }
  // None for a type without a state.
  Base* Get(StateType type) const {
    auto it = _states.find(type);
    return it == _states.end() ? nullptr : it->second.get();
  }
  Base* Current() const { return _current; }
  StateType CurrentType() const { return _currentType; }

  // Leaves the current state (if any) and enters next's (none when next has
  // no state: the machine then stands in next doing nothing).
  void Switch(ActorRoot* actor, Agent* agent, StateType next, const StateParam& param) {
    if (_current) _current->Exit(actor, agent);
    _currentType = next;
    _current = Get(next);
    if (_current) _current->Enter(actor, agent, param);
  }
  void Update(ActorRoot* actor, Agent* agent, float deltaT) {
    if (_current) _current->Update(actor, agent, deltaT);
  }

 private:
  std::map<StateType, std::unique_ptr<Base>> _states;
  Base* _current = nullptr;
  StateType _currentType = StateType::None;
};

}  // namespace game
