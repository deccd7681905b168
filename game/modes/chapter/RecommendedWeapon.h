#pragma once
// The chapter's weapon guide rules: whether the player holds the level's
// recommended weapon, the check that asks the HUD to point at the weapon
// button, and the stored flag that the player has changed weapon in a fight
// (the HUD's pointer waits longer until then).
namespace game {

class PveLogic;

class RecommendedWeapon {
 public:
  static constexpr const char* C_HasSwitchedWeaponKey = "HasSwitchedWeaponInBattle";

  // Whether the player holds the running level's recommended weapon (true
  // when the level recommends none; then recommendWeaponId is the held one).
  // False, id 0, outside a chapter or for a level without a row.
  static bool IsUsingRecommendedWeapon(int& recommendWeaponId);

  // The check: the run raises ShowUseRecommendWeaponGuideEvent while its
  // player holds another weapon than the level recommends.
  static void Check(PveLogic& run);
  // The check after seconds of real time, of the level current then; never
  // cancelled, and nothing once the run is gone.
  static void CheckLater(float seconds, PveLogic& run);

  static bool HasSwitchedWeaponInBattle();
  static void SwitchWeaponInBattle();
};

}  // namespace game
