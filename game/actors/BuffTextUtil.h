#pragma once
// How a buff offer reads on the buff panels: the text on each offer, the tip
// after the choice, and the icon.
#include <string>

#include "game/config/BuffCfgEntry.h"
#include "game/config/BuffType.h"

namespace game {

class BuffTextUtil {
 public:
  // The hit points a heal offer of v restores on a player of maxHp: v is in
  // ten-thousandths of the maximum, rounded half to even.
  static int HealAmount(int v, int maxHp);
  // The offer text with the description below the value. For a heal the
  // value is HealAmount with the player's maxHp; the panel keeps it for the
  // confirmation tip.
  static std::string OfferText(const BuffCfgEntry& entry, int masterMaxHp);
  // The tip after the choice with multiplier mult (1, or 2 after an ad);
  // healAmount is the number the heal offer showed.
  static std::string ConfirmText(const BuffCfgEntry& entry, int mult, int healAmount);
  // Ten-thousandths as a percentage with one decimal: 500 -> "5.0%".
  static std::string Percent(long long tenThousandths);
  // The type's name ("Crit"), empty for no kind.
  static std::string TypeName(BuffType type);
  // "BuffIcons/" + the type's name; empty for no kind.
  static std::string IconPath(BuffType type);
};

}  // namespace game
