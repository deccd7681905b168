#pragma once
// The combat lab's running mode: it knows the player, the ducks and the
// boss, hands the player the input service's stick every frame, keeps the
// score and the camera on the player, and ends the run 2 s after the fight
// is decided (every enemy beaten, or the player down).
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "game/actors/ModeController.h"

namespace eng {
class Camera;
}

namespace app {

struct LabScore {
  int Kills = 0;
  long long DamageDealt = 0;  // landed on ducks and the boss by the player
  long long DamageTaken = 0;  // landed on the player
};

class LabMode : public game::ModeController {
 public:
  static constexpr eng::Vec3 C_CameraOffset{0, 12.f, -6.2f};
  // Seconds the end of a decided fight stays on screen.
  static constexpr float C_EndDelay = 2;

  eng::Ref<game::ActorRoot> Player;
  eng::Ref<game::ActorRoot> BossActor;  // with --boss
  std::vector<eng::Ref<game::ActorRoot>> Ducks;  // living and dying, until removed
  eng::Ref<eng::Camera> Cam;
  bool Running = true;
  int Chapter = 0;  // the boss's chapter
  LabScore Score;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  game::ActorRoot* Master() const override { return Player.Get(); }
  game::ActorRoot* Boss() const override { return BossActor.Get(); }
  bool IsLevelRunning() const override { return Running; }
  int PveId() const override { return Chapter; }

  // Adds a duck: counted, removed 2 s after it starts dying.
  void AddDuck(game::ActorRoot* duck);
  void SetBoss(game::ActorRoot* boss);
  int DucksLeft() const;
  // The {"lab":{...}} line.
  std::string ResultLine(double seconds) const;
  // Puts the camera where it follows from, at once.
  void SnapCamera();

 private:
  bool Decided() const;
  eng::Subscription _hits;
  bool _hadBoss = false;
  int _bossHp = 0;  // last seen, for after it is gone
  float _endLeft = -1;  // counting down once decided
  bool _letGo = false;  // J held: the stick counts as released
};

}  // namespace app
