/*
 * Groups the buff rows by kind and draws offers from the groups. The first offer fills the table
 * through EnsureBuilt, and later ones reuse it until Reset. DrawScaled leaves out the excluded
 * kinds, draws three of the rest and scales copies, so the stored rows stay the same from one
 * offer to the next.
 */
#include "game/actors/BuffTypeTable.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/actors/ActorRoot.h"
#include "game/config/BuffCfgCategory.h"
#include "game/config/CfgMgr.h"

namespace game {

void BuffTypeTable::Build(const BuffCfgCategory& table) {
  _types.clear();
  for (const BuffCfgEntry& row : table.GetAll()) {
    auto it = std::find_if(_types.begin(), _types.end(), [&](const auto& p) { return p.first == row.BType; });
    if (it == _types.end()) it = _types.insert(_types.end(), {row.BType, {}});
    it->second.push_back(row);
  }
  _built = true;
}

void BuffTypeTable::Reset() {
  _types.clear();
  _built = false;
}

std::vector<BuffType> BuffTypeTable::ExcludedFor(int suckBloodV1, int critV1) {
  std::vector<BuffType> out;
  // The two caps compare differently: life steal stops at exactly 5001, while crit is still
  // offered at 7000 and stops at 7001.
  if (suckBloodV1 >= C_SuckBloodCap) out.push_back(BuffType::SuckBlood);
  if (critV1 > C_CritCap) out.push_back(BuffType::Crit);
  return out;
}

void BuffTypeTable::EnsureBuilt() {
  if (_built) return;
  CfgMgr* mgr = CfgMgr::GetInstance();
  // With no config manager or table _built stays false, so the next offer tries again.
  if (const auto* table = mgr ? mgr->GetCategory<BuffCfgCategory>() : nullptr) Build(*table);
}

std::vector<BuffType> BuffTypeTable::Excluded(const ActorRoot* master) {
  return master ? ExcludedFor(master->SuckBloodV1, master->CritV1) : std::vector<BuffType>{};
}

BuffCfgEntry BuffTypeTable::CreateBuffEntry(const BuffCfgEntry& row) {
  BuffCfgEntry e;
  e.Id = row.Id;
  e.BType = row.BType;
  e.BIntValue = row.BIntValue;
  e.BIntValue2 = row.BIntValue2;
  e.Desc = row.Desc;
  return e;
}

void BuffTypeTable::AdjustBuffEntry(BuffCfgEntry& entry, int factor) {
  // Widened so the product cannot overflow before it is cut back to 32 bits.
  entry.BIntValue = static_cast<int32_t>(static_cast<int64_t>(entry.BIntValue) * factor);
}

std::vector<BuffCfgEntry> BuffTypeTable::DrawScaled(const std::vector<BuffType>& excluded,
                                                    const std::function<int(BuffType)>& factorOf) const {
  std::vector<const std::pair<BuffType, std::vector<BuffCfgEntry>>*> left;
  for (const auto& t : _types)
    if (!t.second.empty() && std::find(excluded.begin(), excluded.end(), t.first) == excluded.end())
      left.push_back(&t);
  // Four kinds with two excluded leave 2, and the result is no offer rather than a short one.
  if (static_cast<int>(left.size()) < C_OfferCnt) {
    eng::Log::Error("Buff offer needs three kinds, the table has " + std::to_string(left.size()));
    return {};
  }
  std::vector<BuffCfgEntry> offer;
  offer.reserve(C_OfferCnt);
  for (int i = 0; i < C_OfferCnt; ++i) {
    int k = eng::Random::Range(0, static_cast<int>(left.size()));
    const auto& [type, rows] = *left[static_cast<size_t>(k)];
    // Removing the pointer keeps a kind from being drawn twice; type and rows stay valid because
    // they refer into _types, not into left.
    left.erase(left.begin() + k);
    const BuffCfgEntry& row = rows[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(rows.size())))];
    BuffCfgEntry e = CreateBuffEntry(row);
    AdjustBuffEntry(e, factorOf(type));
    offer.push_back(std::move(e));
  }
  return offer;
}

}  // namespace game
