#include "game/config/CfgTables.h"

#include "game/config/ActorCfgCategory.h"
#include "game/config/BuffCfgCategory.h"
#include "game/config/BuffFactorCfgCategory.h"
#include "game/config/DanCfgCategory.h"
#include "game/config/GlobalCfgCategory.h"
#include "game/config/LevelCfgCategory.h"
#include "game/config/NPCCfgCategory.h"
#include "game/config/PveBossCfgCategory.h"
#include "game/config/PveBuffFactorCfgCategory.h"
#include "game/config/PveCfgCategory.h"
#include "game/config/PveLevelCfgCategory.h"
#include "game/config/SkinCfgCategory.h"
#include "game/config/WeaponCfgCategory.h"
#include "game/config/WeaponLvCfgCategory.h"

namespace game {

namespace {

// The lambda captures nothing and so converts to the plain function pointer in Create. Each call
// makes a new table, so two users of the list never share rows.
template <class C>
CfgTableDesc Describe() {
  return CfgTableDesc{CfgClass::Of<C>(), CfgClass::Of<typename C::EntryClass>(), C::C_CfgAttribute.CfgName,
                      []() -> std::shared_ptr<CfgCategory<>> { return std::make_shared<C>(); }};
}

}  // namespace

template <class Row, class Table>
std::string CfgEntry<Row, Table>::ToString() const {
  return eng::JsonWrite(static_cast<const Row&>(*this));
}

template <class Row, class Table>
CfgClass CfgEntry<Row, Table>::CategoryType() const {
  return CfgClass::Of<Table>();
}

template class CfgEntry<ActorCfgEntry, ActorCfgCategory>;
template class CfgEntry<BuffCfgEntry, BuffCfgCategory>;
template class CfgEntry<BuffFactorCfgEntry, BuffFactorCfgCategory>;
template class CfgEntry<DanCfgEntry, DanCfgCategory>;
template class CfgEntry<GlobalCfgEntry, GlobalCfgCategory>;
template class CfgEntry<LevelCfgEntry, LevelCfgCategory>;
template class CfgEntry<NPCCfgEntry, NPCCfgCategory>;
template class CfgEntry<PveBossCfgEntry, PveBossCfgCategory>;
template class CfgEntry<PveBuffFactorCfgEntry, PveBuffFactorCfgCategory>;
template class CfgEntry<PveCfgEntry, PveCfgCategory>;
template class CfgEntry<PveLevelCfgEntry, PveLevelCfgCategory>;
template class CfgEntry<SkinCfgEntry, SkinCfgCategory>;
template class CfgEntry<WeaponCfgEntry, WeaponCfgCategory>;
template class CfgEntry<WeaponLvCfgEntry, WeaponLvCfgCategory>;

// Built on first use and kept until exit, which lets callers hold pointers to its entries.
const std::vector<CfgTableDesc>& CfgTables::All() {
  static const std::vector<CfgTableDesc> all = {
      Describe<ActorCfgCategory>(),
      Describe<BuffCfgCategory>(),
      Describe<BuffFactorCfgCategory>(),
      Describe<DanCfgCategory>(),
      Describe<GlobalCfgCategory>(),
      Describe<LevelCfgCategory>(),
      Describe<NPCCfgCategory>(),
      Describe<PveBossCfgCategory>(),
      Describe<PveBuffFactorCfgCategory>(),
      Describe<PveCfgCategory>(),
      Describe<PveLevelCfgCategory>(),
      Describe<SkinCfgCategory>(),
      Describe<WeaponCfgCategory>(),
      Describe<WeaponLvCfgCategory>(),
  };
  return all;
}

const CfgTableDesc* CfgTables::Find(std::string_view cfgName) {
  for (const auto& d : All())
    if (d.CfgName == cfgName) return &d;
  return nullptr;
}

}  // namespace game
