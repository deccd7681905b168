#pragma once
// The combat lab's running mode: it knows the player and the ducks, keeps
// the score, hands the player its stick every frame (the input service, or
// --auto-strike: walk to the nearest duck, let go in reach so the player
// strikes) and keeps the camera on the player.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "game/actors/ModeController.h"

namespace eng {
class Camera;
}

namespace game {
class MasterAgent;
}

namespace app {

struct LabScore {
  int Kills = 0;
  long long DamageDealt = 0;  // landed on ducks by the player
  long long DamageTaken = 0;  // landed on the player
};

class LabMode : public game::ModeController {
 public:
  static constexpr eng::Vec3 C_CameraOffset{0, 12.f, -6.2f};

  eng::Ref<game::ActorRoot> Player;
  eng::Ref<game::MasterAgent> PlayerAgent;
  std::vector<eng::Ref<game::ActorRoot>> Ducks;  // living and dying, until removed
  eng::Ref<eng::Camera> Cam;
  bool AutoStrike = false;
  bool Running = true;
  LabScore Score;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  game::ActorRoot* Master() const override { return Player.Get(); }
  bool IsLevelRunning() const override { return Running; }
  void OnBulletHitOther(int ownerPId) override;

  // Adds a duck: counted, removed 2 s after it starts dying.
  void AddDuck(game::ActorRoot* duck);
  int DucksLeft() const;
  // The {"lab":{...}} line.
  std::string ResultLine(double seconds) const;
  // Puts the camera where it follows from, at once.
  void SnapCamera();

 private:
  game::ActorRoot* NearestDuck() const;
  eng::Subscription _hits;
  bool _letGo = false;  // J held: the stick counts as released
};

}  // namespace app
