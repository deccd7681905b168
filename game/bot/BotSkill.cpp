#include "game/bot/BotSkill.h"

namespace game {

std::optional<BotSkill> BotSkill::Named(const std::string& name) {
  // A newcomer reacts in about a quarter second, wobbles the stick and often
  // lets go too early (a swing at the air) or too late (a duck's blow first).
  if (name == "novice") return BotSkill{"novice", 0.25f, 22, 0.6f, 0.55f, 1.05f};
  if (name == "casual") return BotSkill{"casual", 0.18f, 12, 0.8f, 0.7f, 0.95f};
  if (name == "good") return BotSkill{"good", 0.12f, 5, 1.0f, 0.8f, 0.9f};
  if (name == "bot") return BotSkill{};
  return std::nullopt;
}

}  // namespace game
