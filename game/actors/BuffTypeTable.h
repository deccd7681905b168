#pragma once
// The buff rows grouped by kind (kinds in order of first appearance, rows in
// table order) and the draw of one offer from them: three copies of rows of
// three different kinds, every remaining kind equally likely however many
// rows it has, each copy's BIntValue scaled by the wave's factor row.
// Each offer utility keeps one of these for the whole process.
#include <functional>
#include <utility>
#include <vector>

#include "game/config/BuffCfgEntry.h"
#include "game/config/BuffType.h"

namespace game {

class ActorRoot;
class BuffCfgCategory;

class BuffTypeTable {
 public:
  static constexpr int C_OfferCnt = 3;
  // A player with this much life steal or more is offered no more of it.
  static constexpr int C_SuckBloodCap = 5001;
  // A player with more crit chance than this is offered no more crits.
  static constexpr int C_CritCap = 7000;

  bool IsBuilt() const { return _built; }
  void Build(const BuffCfgCategory& table);
  void Reset();
  int TypeCnt() const { return static_cast<int>(_types.size()); }

  // The kinds a player with these values may no longer be offered.
  static std::vector<BuffType> ExcludedFor(int suckBloodV1, int critV1);

  // An offer scaled by a factor row (none: no offer) for the mode's player
  // (may be absent): builds the table from BuffCfg first if needed.
  template <class FactorRow>
  std::vector<BuffCfgEntry> Offer(const FactorRow* factor, const ActorRoot* master) {
    if (!factor) return {};
    EnsureBuilt();
    return Draw(Excluded(master), *factor);
  }

  // Three scaled copies, or none (logged) when fewer than three kinds remain
  // once the excluded ones are left out.
  template <class FactorRow>
  std::vector<BuffCfgEntry> Draw(const std::vector<BuffType>& excluded, const FactorRow& factor) const {
    return DrawScaled(excluded, [&factor](BuffType t) { return FactorOf(factor, t); });
  }

  // The multiplier of a factor row (endless or chapter) for a kind: the
  // column of the same name; life steal and crit use their first column.
  template <class FactorRow>
  static int FactorOf(const FactorRow& f, BuffType t) {
    switch (t) {
      case BuffType::AddAtk: return f.AddAtk;
      case BuffType::AddMoveSpeed: return f.AddMoveSpeed;
      case BuffType::AddMaxHp: return f.AddMaxHp;
      case BuffType::HealHp: return f.HealHp;
      case BuffType::AddAttackSpeed: return f.AddAttackSpeed;
      case BuffType::GotCoin: return f.GotCoin;
      case BuffType::SuckBlood: return f.SuckBloodV1;
      case BuffType::Crit: return f.CritV1;
      default: return 1;
    }
  }

  // The offered copy of a row: Id, BType, the two values and Desc (no Name).
  static BuffCfgEntry CreateBuffEntry(const BuffCfgEntry& row);
  // BIntValue times the multiplier, as a 32-bit product; BIntValue2 stays.
  static void AdjustBuffEntry(BuffCfgEntry& entry, int factor);

 private:
  void EnsureBuilt();
  static std::vector<BuffType> Excluded(const ActorRoot* master);
  std::vector<BuffCfgEntry> DrawScaled(const std::vector<BuffType>& excluded,
                                       const std::function<int(BuffType)>& factorOf) const;

  std::vector<std::pair<BuffType, std::vector<BuffCfgEntry>>> _types;
  bool _built = false;
};

}  // namespace game
