#pragma once
// Every call the home windows make into the home scene's controller
// (HomeScene: the mode transitions) and its character (HomeLogic.Master).
// The home scene installs the handlers when it is created, with itself as
// the owner; while no live owner has installed them, each call does nothing
// (or answers none), as for a moment while the scene unloads.
#include <functional>

namespace eng {
class Object;
}

namespace game {

class ActorRoot;

struct HomeFlowHandlers {
  std::function<void()> OnHomeToPve;       // the play button
  std::function<void(int)> ToPve;          // a weapon trial: trial weapon id
  std::function<void(int)> DoGoToPve;      // the chapter select: chapter id
  std::function<ActorRoot*()> HomeMaster;  // the character standing at home
};

class HomeFlowCalls {
 public:
  static void Install(const eng::Object* owner, HomeFlowHandlers handlers);

  static void OnHomeToPve();
  static void ToPve(int tryWeaponId);
  static void DoGoToPve(int pveId);
  static ActorRoot* HomeMaster();
  // The home character shows weapon wId at level 1 and stands in its Home state.
  static void ShowWeaponOnMaster(int wId);
};

}  // namespace game
