#pragma once
// Base of every table row. Rows are plain records: their members are listed
// once in JsonFields() (Id first) and read from the table file by name.
#include <string>

#include "game/config/CfgClass.h"

namespace game {

class ICfgEntry {
 public:
  static constexpr std::string_view C_ClassName = "ICfgEntry";

  // The row's key, unique within its table by convention.
  int Id = 0;

  virtual ~ICfgEntry() = default;
  // The row as JSON text.
  virtual std::string ToString() const = 0;
  // The table class that holds this row type.
  virtual CfgClass CategoryType() const = 0;

 protected:
  ICfgEntry() = default;
  ICfgEntry(const ICfgEntry&) = default;
  ICfgEntry& operator=(const ICfgEntry&) = default;
};

}  // namespace game
