#include "game/bot/BotSkill.h"

namespace game {

std::optional<BotSkill> BotSkill::Named(const std::string& name) {
  // A newcomer reacts in about a quarter second, wobbles the stick and often
  // lets go too early (a swing at the air) or too late (a duck's blow first);
  // it rarely reads the red patch, stops to think, forgets ducks it cannot
  // see and wades into any crowd.
  if (name == "novice")
    return BotSkill{.Name = "novice", .ReactionDelay = 0.25f, .AimErrorDeg = 22, .DriftEvery = 0.6f,
                    .LetGoMin = 0.55f, .LetGoMax = 1.05f, .DodgeChance = 0.15f, .HesitateChance = 0.5f,
                    .HesitateFor = 0.7f, .LoseTrackChance = 0.5f, .LoseTrackFor = 3, .CrowdLimit = 0};
  if (name == "casual")
    return BotSkill{.Name = "casual", .ReactionDelay = 0.18f, .AimErrorDeg = 12, .DriftEvery = 0.8f,
                    .LetGoMin = 0.7f, .LetGoMax = 0.95f, .DodgeChance = 0.5f, .HesitateChance = 0.2f,
                    .HesitateFor = 0.4f, .LoseTrackChance = 0.25f, .LoseTrackFor = 2, .CrowdLimit = 5};
  if (name == "good")
    return BotSkill{.Name = "good", .ReactionDelay = 0.12f, .AimErrorDeg = 5, .DriftEvery = 1.0f, .LetGoMin = 0.8f,
                    .LetGoMax = 0.9f, .DodgeChance = 0.95f, .CrowdLimit = 4};
  if (name == "bot") return BotSkill{};
  return std::nullopt;
}

}  // namespace game
