/*
 * Turns buff values into the strings the panels show. OfferText and ConfirmText pick a format by
 * kind: whole units for speeds, hit points for heals, one-decimal percentages for life steal and
 * crit, and the plain number otherwise. IconPath builds on TypeName, so a name changed there also
 * changes the icon path.
 */
#include "game/actors/BuffTextUtil.h"

#include <cmath>
#include <cstdlib>

namespace game {

int BuffTextUtil::HealAmount(int v, int maxHp) {
  // The default rounding mode rounds halves to even.
  return static_cast<int>(std::nearbyint(static_cast<float>(v) / 10000.f * static_cast<float>(maxHp)));
}

std::string BuffTextUtil::Percent(long long v) {
  // Tenths of a percent, rounded half away from zero as number formats do.
  long long a = std::llabs(v);
  // 1234 gives 123 tenths and reads 12.3%, while 1235 gives 124 and reads 12.4%.
  long long tenths = (a + 5) / 10;
  std::string s = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
  // A small negative that rounds to nothing loses its sign: -4 reads 0.0%.
  return (v < 0 && tenths != 0) ? "-" + s : s;
}

std::string BuffTextUtil::OfferText(const BuffCfgEntry& e, int masterMaxHp) {
  const int v = e.BIntValue;
  switch (e.BType) {
    case BuffType::AddMoveSpeed:
    case BuffType::AddAttackSpeed: return "+" + std::to_string(v / 100) + "\n" + e.Desc;
    case BuffType::HealHp: return "+" + std::to_string(HealAmount(v, masterMaxHp)) + " \n" + e.Desc;
    case BuffType::SuckBlood:
    case BuffType::Crit: return "+" + Percent(v) + "\n" + e.Desc;
    default: return "+" + std::to_string(v) + "\n" + e.Desc;
  }
}

std::string BuffTextUtil::ConfirmText(const BuffCfgEntry& e, int mult, int healAmount) {
  // Multiplied in 64 bits and before the division, so the remainder counts: 150 doubled shows 300
  // / 100 = 3, not twice the 1 on the offer.
  const long long mv = static_cast<long long>(mult) * e.BIntValue;
  switch (e.BType) {
    case BuffType::AddMoveSpeed:
    case BuffType::AddAttackSpeed: return e.Desc + "+" + std::to_string(mv / 100);
    // Scales the already rounded number from the offer, so a heal shown as 247 doubles to exactly
    // 494.
    case BuffType::HealHp: return e.Desc + "+" + std::to_string(static_cast<long long>(mult) * healAmount);
    case BuffType::SuckBlood:
    case BuffType::Crit: return "+" + Percent(mv) + " \n" + e.Desc;
    default: return e.Desc + "+" + std::to_string(mv);
  }
}

std::string BuffTextUtil::TypeName(BuffType type) {
  switch (type) {
    case BuffType::AddAtk: return "AddAtk";
    case BuffType::AddMoveSpeed: return "AddMoveSpeed";
    case BuffType::AddMaxHp: return "AddMaxHp";
    case BuffType::HealHp: return "HealHp";
    case BuffType::AddAttackSpeed: return "AddAttackSpeed";
    case BuffType::GotCoin: return "GotCoin";
    case BuffType::SuckBlood: return "SuckBlood";
    case BuffType::Crit: return "Crit";
    default: return {};
  }
}

std::string BuffTextUtil::IconPath(BuffType type) {
  std::string name = TypeName(type);
  return name.empty() ? name : "BuffIcons/" + name;
}

}  // namespace game
