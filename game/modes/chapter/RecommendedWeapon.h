#pragma once
// The chapter's weapon guide rules: whether the player holds the level's
// recommended weapon, and the stored flag that the player has changed weapon
// in a fight (the HUD's pointer waits longer until then).
namespace game {

class RecommendedWeapon {
 public:
  static constexpr const char* C_HasSwitchedWeaponKey = "HasSwitchedWeaponInBattle";

  // Whether the player holds the running level's recommended weapon (true
  // when the level recommends none; then recommendWeaponId is the held one).
  // False, id 0, outside a chapter or for a level without a row.
  static bool IsUsingRecommendedWeapon(int& recommendWeaponId);

  static bool HasSwitchedWeaponInBattle();
  static void SwitchWeaponInBattle();
};

}  // namespace game
