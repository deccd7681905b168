#pragma once
// How well the bot plays, as a person would: it acts on what it saw a
// reaction time ago, its stick points off the line it means by an aim error
// that drifts, and it lets go for a strike at a distance that varies around
// the one it means. The default ("bot") has none of that: it plays on the
// frame it sees, straight and at 85 % of the reach.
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

  bool Human() const { return ReactionDelay > 0 || AimErrorDeg > 0 || LetGoMin != LetGoMax; }

  // "novice", "casual", "good", or "bot"; none for any other name.
  static std::optional<BotSkill> Named(const std::string& name);
};

}  // namespace game
