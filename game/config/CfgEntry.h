#pragma once
// What every row type gets from its table: the row as JSON text and the
// table class that holds it. A row type derives from CfgEntry<Row, Table>;
// the two are written once (CfgTables.cpp, where every table is known).
#include <string>

#include "game/config/ICfgEntry.h"

namespace game {

template <class Row, class Table>
class CfgEntry : public ICfgEntry {
 public:
  std::string ToString() const override;
  CfgClass CategoryType() const override;
};

}  // namespace game
