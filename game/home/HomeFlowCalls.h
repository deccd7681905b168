#pragma once
// Every call the home windows make into the home scene's controller
// (HomeScene: the mode transitions) and its character (HomeLogic.Master).
// Each does nothing (or answers none) while the scene's controller is gone,
// as for a moment while the scene unloads.
namespace game {

class ActorRoot;

class HomeFlowCalls {
 public:
  static void OnHomeToPve();
  static void ToPve(int tryWeaponId);
  static void DoGoToPve(int pveId);
  static ActorRoot* HomeMaster();
  // The home character shows weapon wId at level 1 and stands in its Home state.
  static void ShowWeaponOnMaster(int wId);
};

}  // namespace game
