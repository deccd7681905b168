#pragma once
// Makes every accepted hit felt, on the frame its damage lands: the struck
// model flashes white and holds its pose for a few frames (longer for a
// critical hit or a kill), and big blows, blows on the player and kills add
// trauma to the camera shake; crits and kills stop the whole fight for a
// moment (HitStop). The numbers are in the folder README.
#include "engine/core/Event.h"

namespace game {

struct ActorHitLanded;

class HitFeel {
 public:
  static constexpr int C_FlashFrames = 2;
  static constexpr int C_HoldFrames = 3;
  static constexpr int C_CritHoldFrames = 5;
  static constexpr int C_KillHoldFrames = 6;
  static constexpr float C_PlayerHitTrauma = 0.35f;
  static constexpr float C_BigHitTrauma = 0.25f;
  static constexpr float C_KillTrauma = 0.3f;
  // A blow of this share of the target's maximum hit points counts as big.
  static constexpr float C_BigHitShare = 0.25f;

  static int HoldFrames(const ActorHitLanded& hit);
  static float Trauma(const ActorHitLanded& hit);
  static void OnHitLanded(const ActorHitLanded& hit);
};

}  // namespace game
