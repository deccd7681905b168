#pragma once
// How well the bot plays, as a person would: it acts on what it saw a
// reaction time ago, its stick points off the line it means by an aim error
// that drifts, and it lets go for a strike at a distance that varies around
// the one it means. What it does differs too: how often it steps out of the
// boss's red warning patch, stops to think when it turns to a new duck,
// loses the ducks that went off the screen, and backs out of a crowd
// closing in. The default ("bot") has none of that: it plays on the frame it
// sees, straight and at 85 % of the reach, and never reads the patches.
#include <optional>
#include <string>

namespace game {

struct BotSkill {
  std::string Name = "bot";
  float ReactionDelay = 0;  // seconds between seeing and moving the stick
  float AimErrorDeg = 0;    // spread (one standard deviation) of the stick's angle
  float DriftEvery = 0.6f;  // seconds between new aim and let-go errors
  // The share of the reach it lets go at, drawn between these.
  float LetGoMin = 0.85f;
  float LetGoMax = 0.85f;
  // The share of the boss's warnings it notices and steps out of.
  float DodgeChance = 0;
  // On turning to a new duck, the chance it stands a moment first, and how
  // long at most.
  float HesitateChance = 0;
  float HesitateFor = 0;
  // When only off-screen cursors are left, the chance it forgets them and
  // looks around instead, and for how long.
  float LoseTrackChance = 0;
  float LoseTrackFor = 0;
  // Backs out when this many ducks are close around it (0: walks into any crowd).
  int CrowdLimit = 0;

  bool Human() const {
    return ReactionDelay > 0 || AimErrorDeg > 0 || LetGoMin != LetGoMax || DodgeChance > 0 || HesitateChance > 0 ||
           LoseTrackChance > 0 || CrowdLimit > 0;
  }

  // "novice", "casual", "good", or "bot"; none for any other name.
  static std::optional<BotSkill> Named(const std::string& name);
};

}  // namespace game
