#pragma once
// The fourteen tables: table class, row class, file name and a factory.
// The config manager loads them in this order; the table tool validates and
// builds the same list, so a new table is added here once.
#include <memory>
#include <string_view>
#include <vector>

#include "game/config/CfgCategory.h"
#include "game/config/CfgClass.h"

namespace game {

struct CfgTableDesc {
  CfgClass Category;
  CfgClass Entry;
  std::string_view CfgName;
  std::shared_ptr<CfgCategory<>> (*Create)();
};

class CfgTables {
 public:
  static const std::vector<CfgTableDesc>& All();
  // The table with that file name, or null.
  static const CfgTableDesc* Find(std::string_view cfgName);
};

}  // namespace game
