/*
 * Checks the validator by breaking a small valid set of tables one rule at a time, then runs it on
 * the shipped tables. Tables are held as editable JSON keyed by table name, changed through Row
 * and Erase, and turned into text by Texts just before validation, since the validator takes text.
 * The last test also rebuilds each resource file from its plain table and compares the bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "game/config/CfgTables.h"
#include "game/config/CfgValidator.h"
#include "game/config/XORUtil.h"
#include "support/TestEnv.h"

using namespace game;
using eng::OrderedJson;

namespace {

using Tables = std::map<std::string, OrderedJson>;

// Wraps rows in the object with an _entryList member that table files use; an empty argument gives
// an empty list to append to.
OrderedJson Rows(const std::vector<OrderedJson>& rows) {
  OrderedJson list = OrderedJson::array();
  for (const auto& r : rows) list.push_back(r);
  OrderedJson o = OrderedJson::object();
  o["_entryList"] = list;
  return o;
}

// Fills in the first duck group only and leaves the other three absent. The row is taken by value,
// so the caller's object is not changed.
OrderedJson Group(OrderedJson row, int npc, int cnt, int weapon) {
  row["NPC1Id"] = npc;
  row["NPC1Cnt"] = cnt;
  row["NPC1Weapon"] = weapon;
  return row;
}

// The smallest set of tables that passes: seven weapons of 50 levels, two
// character levels, one duck, one chapter of two levels, two waves.
Tables ValidFixture() {
  // The tables refer to each other by id, so a change to one often needs a matching change
  // elsewhere. Several cases below also name these ids directly and depend on them.
  Tables t;
  OrderedJson weapons = Rows({}), levels = Rows({});
  // Level rows use weapon id times 1000 plus level, so 201003 is weapon 201 at level 3. Weapon 401
  // alone has an unlock condition; its parameter 2 passes, while the case that sets it to 3 must
  // be reported.
  for (int w : {101, 201, 301, 401, 501, 601, 701}) {
    weapons["_entryList"].push_back({{"Id", w}, {"Name", "w"}, {"UnlockType", w == 401 ? 3 : 0}, {"UnlockParam", w == 401 ? 2 : 0}});
    for (int lv = 1; lv <= 50; ++lv) levels["_entryList"].push_back({{"Id", w * 1000 + lv}, {"Atk", lv}, {"AttackDis", 1.5}});
  }
  t["WeaponCfg"] = weapons;
  t["WeaponLvCfg"] = levels;
  t["ActorCfg"] = Rows({{{"Id", 101001}, {"MaxHp", 300}}, {{"Id", 101002}, {"MaxHp", 330}}});
  t["SkinCfg"] = Rows({{{"Id", 1}, {"NeedLv", 1}, {"Name", "a"}}, {{"Id", 2}, {"NeedLv", 2}, {"Name", "b"}}});
  t["NPCCfg"] = Rows({{{"Id", 1001}, {"MaxHp", 40}, {"Atk", 4}}});
  // The second wave has no AttrFactor, so the fixture also shows that a left-out member is
  // accepted.
  t["LevelCfg"] = Rows({Group({{"Id", 1}, {"AttrFactor", 1.0}}, 1001, 3, 101001), Group({{"Id", 2}}, 1001, 4, 101002)});
  // Factor ids run one below wave ids: row 0 goes with wave 1 and row 1 with wave 2.
  t["BuffFactorCfg"] = Rows({{{"Id", 0}, {"AddAtk", 1}}, {{"Id", 1}, {"AddAtk", 1}}});
  t["PveCfg"] = Rows({{{"Id", 101}, {"Name", "c"}, {"CanPlayPveIdArray", OrderedJson::array()}}});
  // The two levels cover both forms of RecommendWeapon that must pass, 0 and the id of a listed
  // weapon.
  t["PveLevelCfg"] = Rows({Group({{"Id", 101001}, {"RecommendWeapon", 0}}, 1001, 3, 101001),
                           Group({{"Id", 101002}, {"RecommendWeapon", 201}}, 1001, 5, 201003)});
  t["PveBossCfg"] = Rows({{{"Id", 101}, {"MaxHp", 200}, {"Atk", 20}, {"AttackCd", 3.0}}});
  // As with waves, the ids are one lower than the level they serve: 101000 goes with level 101001.
  t["PveBuffFactorCfg"] = Rows({{{"Id", 101000}, {"AddAtk", 1}}, {{"Id", 101001}, {"AddAtk", 1}}});
  // The kinds present matter, not just the single rows: turning row 3 from kind 4 into 7 must be
  // reported as buff-kinds, while the unknown kind 9 in row 4 is a buff-kind issue.
  t["BuffCfg"] = Rows({{{"Id", 1}, {"BType", 1}, {"BIntValue", 3}},
                       {{"Id", 2}, {"BType", 2}, {"BIntValue", 1000}},
                       {{"Id", 3}, {"BType", 4}, {"BIntValue", 2000}},
                       {{"Id", 4}, {"BType", 8}, {"BIntValue", 500}, {"BIntValue2", 5000}}});
  // Rows 104, 105 and 106 all need a full list; dropping one element from 105 or removing row 106
  // must be reported.
  OrderedJson seven = OrderedJson::array({10000, 10000, 10000, 10000, 10000, 10000, 10000});
  t["GlobalCfg"] = Rows({{{"Id", 101}, {"IntValue", 200}},
                         {{"Id", 102}, {"FloatValue", 0.5}},
                         {{"Id", 104}, {"IntArray", seven}},
                         {{"Id", 105}, {"IntArray", seven}},
                         {{"Id", 106}, {"IntArray", seven}}});
  t["DanCfg"] = Rows({{{"Id", 1}, {"Name", "d"}, {"MinLevel", 1}, {"MaxLevel", 9}}});
  return t;
}

CfgValidator::TableTexts Texts(const Tables& t) {
  CfgValidator::TableTexts texts;
  for (const auto& [name, j] : t) texts[name] = j.dump();
  return texts;
}

// Returns a reference into t, so a case can assign to a member and change the table itself. With
// repeated ids the first row is found.
OrderedJson& Row(Tables& t, const std::string& table, int id) {
  for (auto& r : t[table]["_entryList"])
    if (r["Id"] == id) return r;
  // Throwing makes a case with a mistyped id fail loudly instead of validating an unchanged
  // fixture.
  throw std::runtime_error("no row " + std::to_string(id) + " in " + table);
}

// Removes the first row with this id and returns at once, because erasing invalidates the iterator
// the loop would go on with.
void Erase(Tables& t, const std::string& table, int id) {
  auto& rows = t[table]["_entryList"];
  for (auto it = rows.begin(); it != rows.end(); ++it)
    if ((*it)["Id"] == id) {
      rows.erase(it);
      return;
    }
  throw std::runtime_error("no row " + std::to_string(id) + " in " + table);
}

std::string Describe(const std::vector<CfgIssue>& issues) {
  std::string s;
  for (const auto& i : issues) s += i.Table + ": " + i.Message + " [" + i.Kind + "]\n";
  return s;
}

// Binary mode matters for the scrambled files, whose bytes could otherwise be altered as line
// endings on some platforms.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// The baseline for the cases below: if the untouched fixture had issues of its own, finding one
// after an edit would prove little.
TEST(CfgValidatorTest, TheFixtureIsValid) {
  auto issues = CfgValidator::Validate(Texts(ValidFixture()));
  EXPECT_TRUE(issues.empty()) << Describe(issues);
}

TEST(CfgValidatorTest, EachClassOfDataErrorIsCaught) {
  // Table and Kind name the issue that must be reported, and Break makes the single edit that
  // should cause it.
  struct Case {
    const char* Table;
    const char* Kind;
    std::function<void(Tables&)> Break;
  };
  // Where a rule spans two tables, the issue is expected under the edited one: erasing factor row
  // 1 leaves wave 2 without its factors and is reported for BuffFactorCfg. Paired cases try both
  // sides of a rule, such as weapon 201 lacking level 7 or having a level 51.
  const std::vector<Case> cases = {
      {"DanCfg", "missing-table", [](Tables& t) { t.erase("DanCfg"); }},
      {"WeaponLvCfg", "bad-member", [](Tables& t) { Row(t, "WeaponLvCfg", 101003)["Atk"] = "ten"; }},
      {"PveCfg", "bad-member", [](Tables& t) { Row(t, "PveCfg", 101)["CanPlayPveIdArray"] = 101; }},
      {"NPCCfg", "unknown-member", [](Tables& t) { Row(t, "NPCCfg", 1001)["Atkk"] = 3; }},
      {"SkinCfg", "missing-id", [](Tables& t) { t["SkinCfg"]["_entryList"].push_back({{"NeedLv", 3}}); }},
      {"BuffCfg", "duplicate-id", [](Tables& t) { t["BuffCfg"]["_entryList"].push_back(Row(t, "BuffCfg", 2)); }},
      {"WeaponCfg", "weapon-id", [](Tables& t) { Erase(t, "WeaponCfg", 601); }},
      {"WeaponCfg", "weapon-id", [](Tables& t) { t["WeaponCfg"]["_entryList"].push_back({{"Id", 801}}); }},
      {"WeaponCfg", "weapon-unlock", [](Tables& t) { Row(t, "WeaponCfg", 401)["UnlockParam"] = 3; }},
      {"WeaponLvCfg", "weapon-levels", [](Tables& t) { Erase(t, "WeaponLvCfg", 201007); }},
      {"WeaponLvCfg", "weapon-levels", [](Tables& t) { t["WeaponLvCfg"]["_entryList"].push_back({{"Id", 201051}}); }},
      {"ActorCfg", "actor-levels", [](Tables& t) { Row(t, "ActorCfg", 101002)["Id"] = 101003; }},
      {"SkinCfg", "skins", [](Tables& t) { Row(t, "SkinCfg", 2)["NeedLv"] = 1; }},
      {"SkinCfg", "skins", [](Tables& t) { Row(t, "SkinCfg", 2)["NeedLv"] = 3; }},  // above the top level
      {"LevelCfg", "wave-ids", [](Tables& t) { Row(t, "LevelCfg", 2)["Id"] = 3; }},
      {"LevelCfg", "group-duck", [](Tables& t) { Row(t, "LevelCfg", 2)["NPC1Id"] = 9001; }},
      {"PveLevelCfg", "group-weapon", [](Tables& t) { Row(t, "PveLevelCfg", 101002)["NPC1Weapon"] = 201051; }},
      {"PveLevelCfg", "group-count", [](Tables& t) { Row(t, "PveLevelCfg", 101002)["NPC2Id"] = 1001; }},
      {"LevelCfg", "zero-ducks", [](Tables& t) { Row(t, "LevelCfg", 2)["NPC1Id"] = 0; }},
      {"PveLevelCfg", "chapter-levels", [](Tables& t) { Row(t, "PveLevelCfg", 101002)["Id"] = 101003; }},
      {"PveLevelCfg", "chapter-levels", [](Tables& t) { Erase(t, "PveLevelCfg", 101001); }},
      {"PveLevelCfg", "recommend-weapon", [](Tables& t) { Row(t, "PveLevelCfg", 101001)["RecommendWeapon"] = 901; }},
      {"PveCfg", "chapter-lock", [](Tables& t) { Row(t, "PveCfg", 101)["CanPlayPveIdArray"] = {999}; }},
      {"PveBossCfg", "boss-row", [](Tables& t) { Erase(t, "PveBossCfg", 101); }},
      {"PveBuffFactorCfg", "buff-factor", [](Tables& t) { Erase(t, "PveBuffFactorCfg", 101001); }},
      {"BuffFactorCfg", "buff-factor", [](Tables& t) { Erase(t, "BuffFactorCfg", 1); }},
      {"BuffCfg", "buff-kind", [](Tables& t) { Row(t, "BuffCfg", 4)["BType"] = 9; }},
      {"BuffCfg", "buff-kinds", [](Tables& t) { Row(t, "BuffCfg", 3)["BType"] = 7; }},
      {"GlobalCfg", "pan-arrays", [](Tables& t) { Row(t, "GlobalCfg", 105)["IntArray"].erase(0); }},
      {"GlobalCfg", "pan-arrays", [](Tables& t) { Erase(t, "GlobalCfg", 106); }},
      {"GlobalCfg", "global-key", [](Tables& t) { Erase(t, "GlobalCfg", 101); }},
      {"NPCCfg", "npc-stats", [](Tables& t) { Row(t, "NPCCfg", 1001)["MaxHp"] = 0; }},
  };
  for (const auto& c : cases) {
    // Each case starts from a new fixture, so edits do not add up.
    Tables t = ValidFixture();
    c.Break(t);
    auto issues = CfgValidator::Validate(Texts(t));
    bool found = false;
    // Other issues may appear beside the expected one, since one edit can break several rules.
    for (const auto& i : issues) found = found || (i.Table == c.Table && i.Kind == c.Kind);
    EXPECT_TRUE(found) << c.Table << " [" << c.Kind << "] not reported; got:\n" << Describe(issues);
  }

  // Text that is not JSON at all.
  auto texts = Texts(ValidFixture());
  texts["LevelCfg"] = "{\"_entryList\": [";
  auto issues = CfgValidator::Validate(texts);
  ASSERT_FALSE(issues.empty());
  // The unreadable table must be the first issue listed, ahead of anything that follows from its
  // rows being absent.
  EXPECT_EQ(issues.front().Table, "LevelCfg");
  EXPECT_EQ(issues.front().Kind, "bad-json");
}

// The plain tables are the source of truth: they validate, and the scrambled
// resource files are exactly what the build makes of them.
TEST(CfgValidatorTest, ShippedTablesValidateAndMatchTheBuiltFiles) {
  namespace fs = std::filesystem;
  fs::path tables = fs::path(dbtest::AssetsDir()) / "tables";
  auto texts = CfgValidator::ReadFolder(tables.string());
  auto issues = CfgValidator::Validate(texts);
  EXPECT_TRUE(issues.empty()) << Describe(issues);
  for (const auto& d : CfgTables::All()) {
    // Parsing and dumping again drops the layout of the plain file but keeps its member order,
    // which OrderedJson preserves. A type that sorted its members would give different bytes. A
    // table with no text makes at() throw.
    std::string compact = OrderedJson::parse(texts.at(std::string(d.CfgName))).dump();
    std::vector<uint8_t> expect(compact.begin(), compact.end());
    // Scrambling comes last, on the compact text, and works in place; the result must equal the
    // built file byte for byte.
    XORUtil::EXOR(expect);
    std::string shipped = ReadAll(fs::path(dbtest::AssetsDir()) / "Cfgs" / (std::string(d.CfgName) + ".bytes"));
    EXPECT_EQ(shipped, std::string(expect.begin(), expect.end())) << d.CfgName << " is stale: rebuild the tables";
  }
}
