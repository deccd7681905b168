#pragma once
// Checks a set of plain (unscrambled) tables before they are built into the
// shipped files: every table present and readable, every row member known and
// of the right kind, ids unique, and the id conventions the game relies on
// (weapon levels, chapter levels, boss rows, buff factors, duck groups, the
// pan arrays). Used by the table tool; the game itself never validates.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct CfgIssue {
  std::string Table;    // file name of the table, e.g. "WeaponLvCfg"
  std::string Kind;     // class of the problem, e.g. "weapon-levels"
  std::string Message;  // what is wrong, for the author
};

class CfgValidator {
 public:
  using TableTexts = std::map<std::string, std::string, std::less<>>;

  // Texts by table file name; a table absent from the map is reported.
  static std::vector<CfgIssue> Validate(const TableTexts& texts);
  // Reads <dir>/<name>.json for every table (absent files stay absent).
  static TableTexts ReadFolder(const std::string& dir);

  static constexpr int C_WeaponMaxLv = 50;
  static constexpr int C_PlayerActorId = 101;
};

}  // namespace game
