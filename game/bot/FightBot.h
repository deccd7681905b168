#pragma once
// A player-side controller that plays a fight the way a person does: each
// frame it looks at the screen (BotView), decides on the stick (BotBrain)
// and moves a finger on the on-screen joystick (VirtualFinger). It never
// calls into the actors; the input service and the mode controller carry
// its finger to the character like any touch. Used by the combat lab, the
// autoplayer and balance runs.
#include <cstdint>
#include <deque>
#include <random>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/bot/BotBrain.h"
#include "game/bot/BotSkill.h"
#include "game/bot/VirtualFinger.h"

namespace game {

class ActorRoot;

class FightBot : public eng::Component {
 public:
  // Held stick that moved the character less than C_StuckMove in
  // C_StuckWindow seconds: something (a crate, a fence) is in the way, and
  // it steps sideways for C_SidestepTime before it heads on again.
  static constexpr float C_StuckWindow = 0.5f;
  static constexpr float C_StuckMove = 0.15f;
  static constexpr float C_SidestepTime = 0.6f;
  // The one it goes for moved this far between frames: another duck.
  static constexpr float C_NewTargetJump = 1.5f;

  eng::Ref<ActorRoot> Player;  // the character it plays
  BotSettings Settings;
  BotSkill Skill;     // the default plays like the bot it always was
  uint32_t Seed = 0;  // for a skill's errors: the same seed, the same wobble
  VirtualFinger Finger;

  void Update() override;
  void OnDisable() override;

  // The stick it chose last (world x, z; zero = let go), for tools.
  eng::Vec3 LastStick() const { return _lastStick; }
  // What it saw last, for the autoplayer's log.
  const BotView& LastView() const { return _lastView; }

 private:
  eng::Vec3 Unstick(eng::Vec3 stick);
  // The brain's stick as a person of Skill moves it.
  eng::Vec3 Humanise();
  float Uniform();
  // The skill's choices for this frame: whether it reads the patch now
  // showing, forgets the cursors, or stands a moment before a new duck.
  BotSettings Choose(double now);

  struct Decision {
    double At;
    eng::Vec3 Stick;
  };
  std::deque<Decision> _seen;  // decisions not yet a reaction time old
  eng::Vec3 _acting{0};
  double _nextDrift = -1;
  float _aimError = 0;  // radians
  float _letGo = 0.85f;
  std::mt19937 _rng;
  bool _seeded = false;
  bool _patchShown = false;  // a warning patch showed the frame before
  bool _dodging = false;     // and it noticed it
  bool _cursorsOnly = false; // only cursors showed the frame before
  double _lostUntil = -1;
  double _hesitateUntil = -1;
  bool _hadTarget = false;
  eng::Vec3 _lastTarget{0};

  eng::Vec3 _lastStick{0};
  BotView _lastView;
  BotSearch _search;
  float _heldFor = 0;
  eng::Vec3 _heldFrom{0};
  float _sidestep = 0;
  float _side = 1;
};

}  // namespace game
