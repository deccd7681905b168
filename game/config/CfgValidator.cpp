/*
 * Checks the plain JSON text of the tables and collects readable issues instead of stopping at the
 * first one. Each table is first examined alone, row by row, and kept if it also passes the game's
 * own reader. The cross checks then run over the kept tables and follow the ids that link them,
 * such as weapons to their levels, waves to ducks and chapters to bosses. Those links rest on
 * composite ids of the form owner * 1000 + level, which the checks build and take apart. Reading
 * must therefore finish for all tables before any cross check starts.
 */
#include "game/config/CfgValidator.h"

#include <algorithm>
#include <array>
#include <exception>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "engine/core/Json.h"
#include "game/config/ActorCfgCategory.h"
#include "game/config/BuffCfgCategory.h"
#include "game/config/BuffFactorCfgCategory.h"
#include "game/config/CfgReader.h"
#include "game/config/CfgTables.h"
#include "game/config/GlobalCfgCategory.h"
#include "game/config/GlobalCfgId.h"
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

// The weapon types that need a row. The length also sets how many entries the pan arrays in
// GlobalCfg must have.
constexpr std::array<int, 7> C_WeaponIds = {101, 201, 301, 401, 501, 601, 701};

// Serves a single Run: the issues are moved out at its end, and the texts are only borrowed, so
// they must outlive the checker.
class Checker {
 public:
  explicit Checker(const CfgValidator::TableTexts& texts) : _texts(texts) {}

  std::vector<CfgIssue> Run() {
    // A check may look into tables that come later in the list, so all of them are read first.
    for (const auto& d : CfgTables::All()) ReadOne(d);
    CheckWeapons();
    CheckActors();
    CheckSkins();
    CheckNpcs();
    CheckWaves();
    CheckChapters();
    CheckBuffs();
    CheckGlobals();
    // A member is not moved implicitly on return; without std::move the whole list would be
    // copied.
    return std::move(_issues);
  }

 private:
  const CfgValidator::TableTexts& _texts;
  std::vector<CfgIssue> _issues;
  // Holds just the tables that read without failure, keyed by file name.
  std::map<std::string_view, std::shared_ptr<CfgCategory<>>> _loaded;

  void Report(std::string_view table, std::string kind, std::string message) {
    _issues.push_back({std::string(table), std::move(kind), std::move(message)});
  }

  // Null means the table was missing or did not read, which ReadOne has already reported. The
  // downcast is sound because the lookup uses the same name constant that Describe stored for
  // class C.
  template <class C>
  const C* Table() const {
    auto it = _loaded.find(C::C_CfgAttribute.CfgName);
    return it == _loaded.end() ? nullptr : static_cast<const C*>(it->second.get());
  }

  // Structure, member kinds and id uniqueness of one table; keeps it for the
  // cross checks when it reads.
  void ReadOne(const CfgTableDesc& d) {
    auto it = _texts.find(d.CfgName);
    if (it == _texts.end()) {
      Report(d.CfgName, "missing-table", "the table file is missing");
      return;
    }
    // The document tree is built here, unlike in the game's reader, so that problems in many rows
    // can be listed in one pass; ReadTable answers a single message.
    eng::Json root;
    try {
      root = eng::Json::parse(it->second);
    } catch (const std::exception& e) {
      Report(d.CfgName, "bad-json", std::string("not valid JSON: ") + e.what());
      return;
    }
    if (!root.is_object() || !root.contains("_entryList") || !root["_entryList"].is_array()) {
      Report(d.CfgName, "bad-json", "expected an object whose member \"_entryList\" is a list of rows");
      return;
    }
    std::shared_ptr<CfgCategory<>> table = d.Create();
    std::vector<std::string_view> fields = table->FieldNames();
    const eng::Json& rows = root["_entryList"];
    bool rowsOk = true;
    std::map<long long, int> idCount;
    for (size_t i = 0; i < rows.size(); ++i) {
      const eng::Json& row = rows[i];
      std::string where = "row " + std::to_string(i);
      if (!row.is_object()) {
        Report(d.CfgName, "bad-member", where + " is not an object");
        rowsOk = false;
        continue;
      }
      if (!row.contains("Id")) {
        // This alone does not clear rowsOk, nor do unknown members or repeated ids: they are
        // reported, yet the table can still take part in the cross checks.
        Report(d.CfgName, "missing-id", where + " has no \"Id\"");
      } else if (row["Id"].is_number_integer()) {
        where += " (Id " + row["Id"].dump() + ")";
        idCount[row["Id"].get<long long>()]++;
      }
      for (auto m = row.begin(); m != row.end(); ++m)
        if (std::find(fields.begin(), fields.end(), m.key()) == fields.end())
          Report(d.CfgName, "unknown-member", where + " has the unknown member \"" + m.key() + "\"");
      if (auto err = table->CheckRow(row)) {
        Report(d.CfgName, "bad-member", where + ": " + *err);
        rowsOk = false;
      }
    }
    // Counting first gives one issue per id however often it repeats: three rows with id 5 read as
    // "id 5 appears 3 times".
    for (const auto& [id, n] : idCount)
      if (n > 1) Report(d.CfgName, "duplicate-id", "id " + std::to_string(id) + " appears " + std::to_string(n) + " times");
    // A row that the reader would refuse keeps the table out of the cross checks, which would
    // otherwise work on partial data.
    if (!rowsOk) return;
    // Running the same reader as the config manager ensures that a kept table is one that its
    // parser accepts. The texts here are already plain, so no decoding comes first.
    if (auto err = CfgReader::ReadTable(it->second, *table)) {
      Report(d.CfgName, "bad-json", *err);
      return;
    }
    _loaded[d.CfgName] = table;
  }

  bool HasWeapon(int wid) const {
    const auto* w = Table<WeaponCfgCategory>();
    return w && w->TryGet(wid);
  }

  // Counts from wave 1 up to the first gap: ids 1, 2 and 4 give 2. Also 0 when the wave table did
  // not load, so callers that report on the count must check for the table themselves.
  int WaveCount() const {
    const auto* waves = Table<LevelCfgCategory>();
    if (!waves) return 0;
    int n = 0;
    while (waves->TryGet(n + 1)) ++n;
    return n;
  }

  // Consecutive levels of a chapter from 1.
  int ChapterLevelCount(int chapter) const {
    // Level n of a chapter has id chapter * 1000 + n, so chapter 3 is probed at 3001, 3002 and on
    // until one is absent. The 64-bit product cannot overflow for any int chapter.
    const auto* levels = Table<PveLevelCfgCategory>();
    if (!levels) return 0;
    int n = 0;
    while (levels->TryGet(static_cast<int64_t>(chapter) * 1000 + n + 1)) ++n;
    return n;
  }

  void CheckWeapons() {
    const auto* weapons = Table<WeaponCfgCategory>();
    const auto* levels = Table<WeaponLvCfgCategory>();
    if (weapons) {
      // The weapon list and the table are compared both ways: here for types without a row, and in
      // the loop below for rows that are no known type.
      for (int wid : C_WeaponIds)
        if (!weapons->TryGet(wid)) Report("WeaponCfg", "weapon-id", "weapon " + std::to_string(wid) + " has no row");
      int waves = WaveCount();
      for (const auto& w : weapons->GetAll()) {
        if (std::find(C_WeaponIds.begin(), C_WeaponIds.end(), w.Id) == C_WeaponIds.end())
          Report("WeaponCfg", "weapon-id", "id " + std::to_string(w.Id) + " is not a weapon type (101, 201 ... 701)");
        // The enum is compared as a number because a value from the file may match none of its
        // names.
        int type = static_cast<int>(w.UnlockType);
        std::string who = "weapon " + std::to_string(w.Id);
        if (type < 0 || type > 4) {
          Report("WeaponCfg", "weapon-unlock", who + " has the unknown UnlockType " + std::to_string(type));
        } else if (w.UnlockType == WeaponUnlockType::WinLevel && Table<LevelCfgCategory>() &&
                   (w.UnlockParam < 1 || w.UnlockParam > waves)) {
          Report("WeaponCfg", "weapon-unlock",
                 who + " unlocks at wave " + std::to_string(w.UnlockParam) + ", outside waves 1.." + std::to_string(waves));
        } else if (w.UnlockType == WeaponUnlockType::Buy && w.UnlockParam <= 0) {
          Report("WeaponCfg", "weapon-unlock", who + " is bought but has no price");
        }
      }
    }
    if (weapons && levels) {
      // Every weapon needs each level from 1 to C_WeaponMaxLv; level 5 of weapon 201 is row
      // 201005.
      for (const auto& w : weapons->GetAll())
        for (int lv = 1; lv <= CfgValidator::C_WeaponMaxLv; ++lv)
          if (!levels->TryGet(static_cast<int64_t>(w.Id) * 1000 + lv))
            Report("WeaponLvCfg", "weapon-levels",
                   "weapon " + std::to_string(w.Id) + " has no level " + std::to_string(lv) + " (row " +
                       std::to_string(w.Id * 1000 + lv) + ")");
      // The reverse direction splits the id again: 201005 gives weapon 201 and level 5, while
      // 201000 gives level 0 and is reported.
      for (const auto& r : levels->GetAll()) {
        int lv = r.Id % 1000;
        if (!weapons->TryGet(r.Id / 1000) || lv < 1 || lv > CfgValidator::C_WeaponMaxLv)
          Report("WeaponLvCfg", "weapon-levels", "row " + std::to_string(r.Id) + " names no weapon level 1.." +
                                                     std::to_string(CfgValidator::C_WeaponMaxLv) + " of a known weapon");
      }
    }
  }

  void CheckActors() {
    const auto* actors = Table<ActorCfgCategory>();
    if (!actors) return;
    const auto& rows = actors->GetAll();
    if (rows.empty()) Report("ActorCfg", "actor-levels", "the table has no rows");
    for (size_t i = 0; i < rows.size(); ++i) {
      // Position decides the expected id, so order counts as well as presence: row 0 must be
      // C_PlayerActorId * 1000 + 1.
      int expect = CfgValidator::C_PlayerActorId * 1000 + static_cast<int>(i) + 1;
      if (rows[i].Id != expect) {
        Report("ActorCfg", "actor-levels",
               "row " + std::to_string(i) + " has id " + std::to_string(rows[i].Id) + ", expected " +
                   std::to_string(expect) + " (levels of character 101, consecutive from 1, in order)");
        // One missing level shifts each row after it, so only the first mismatch is reported.
        break;
      }
    }
  }

  void CheckSkins() {
    const auto* skins = Table<SkinCfgCategory>();
    if (!skins) return;
    const auto& rows = skins->GetAll();
    if (rows.empty()) Report("SkinCfg", "skins", "the table has no rows");
    const auto* actors = Table<ActorCfgCategory>();
    // The actor table has one row per level, so its row count serves as the top level. The 0 used
    // without that table is never compared, as the check below tests actors first.
    int maxLv = actors ? actors->GetEntryCnt() : 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      std::string who = "skin " + std::to_string(rows[i].Id);
      if (rows[i].Id != static_cast<int>(i) + 1)
        Report("SkinCfg", "skins", who + " at row " + std::to_string(i) + ": skin ids run 1, 2, ... in order");
      if (i == 0 && rows[i].NeedLv > 1) Report("SkinCfg", "skins", who + " must be worn from level 1");
      // The rise is strict: needed levels 1, 5, 5 report the third skin.
      if (i > 0 && rows[i].NeedLv <= rows[i - 1].NeedLv)
        Report("SkinCfg", "skins", who + ": NeedLv must rise from skin to skin");
      if (actors && rows[i].NeedLv > maxLv)
        Report("SkinCfg", "skins", who + " needs level " + std::to_string(rows[i].NeedLv) + ", above the top level " +
                                       std::to_string(maxLv));
    }
  }

  void CheckNpcs() {
    const auto* npcs = Table<NPCCfgCategory>();
    if (!npcs) return;
    for (const auto& n : npcs->GetAll()) {
      // The skin group is id / 1000 in whole numbers, so 2003 belongs to group 2, while 999 would
      // give 0.
      if (n.Id < 1000) Report("NPCCfg", "npc-stats", "duck " + std::to_string(n.Id) + " has no skin group (id / 1000)");
      if (n.MaxHp <= 0) Report("NPCCfg", "npc-stats", "duck " + std::to_string(n.Id) + " has no hit points");
    }
  }

  // The four duck groups of a wave or chapter level row.
  template <class Row>
  void CheckGroups(std::string_view table, const Row& r) {
    const auto* npcs = Table<NPCCfgCategory>();
    const auto* weaponLv = Table<WeaponLvCfgCategory>();
    // The numbered columns are gathered into id, count and weapon triples so that one loop applies
    // the same rules to each group. As a template it serves wave rows and chapter level rows,
    // which share these member names.
    const std::array<std::array<int, 3>, 4> groups = {{{r.NPC1Id, r.NPC1Cnt, r.NPC1Weapon},
                                                       {r.NPC2Id, r.NPC2Cnt, r.NPC2Weapon},
                                                       {r.NPC3Id, r.NPC3Cnt, r.NPC3Weapon},
                                                       {r.NPC4Id, r.NPC4Cnt, r.NPC4Weapon}}};
    int total = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
      auto [id, cnt, weapon] = groups[g];
      // Duck id 0 marks an unused group, so its count and weapon are ignored.
      if (id == 0) continue;
      std::string who = "row " + std::to_string(r.Id) + " group " + std::to_string(g + 1);
      total += cnt;
      if (npcs && !npcs->TryGet(id)) Report(table, "group-duck", who + " names the unknown duck " + std::to_string(id));
      if (cnt <= 0) Report(table, "group-count", who + " has no ducks");
      // The weapon column holds a weapon level id such as 201005, not a bare weapon type, and so
      // is looked up in WeaponLvCfg.
      if (weaponLv && !weaponLv->TryGet(weapon))
        Report(table, "group-weapon", who + " names the unknown weapon level " + std::to_string(weapon));
    }
    // This catches a row whose four groups are all unused, which none of the checks inside the
    // loop would report.
    if (total <= 0) Report(table, "zero-ducks", "row " + std::to_string(r.Id) + " has no ducks");
  }

  void CheckWaves() {
    const auto* waves = Table<LevelCfgCategory>();
    if (!waves) return;
    int n = WaveCount();
    if (n == 0) Report("LevelCfg", "wave-ids", "there is no wave 1");
    for (const auto& r : waves->GetAll()) {
      // With ids 1, 2 and 4 the count is 2, so wave 4 is reported: play could not get past the
      // missing wave 3.
      if (r.Id < 1 || r.Id > n)
        Report("LevelCfg", "wave-ids", "wave " + std::to_string(r.Id) + " is unreachable: waves run 1, 2, ... without gaps");
      CheckGroups("LevelCfg", r);
    }
    const auto* factors = Table<BuffFactorCfgCategory>();
    // The factor row for a wave carries the number of the wave before it: wave 2 needs row 1, and
    // n waves need rows 1 to n - 1. Wave 1 needs none.
    if (factors)
      for (int wave = 2; wave <= n; ++wave)
        if (!factors->TryGet(wave - 1))
          Report("BuffFactorCfg", "buff-factor",
                 "wave " + std::to_string(wave) + " offers buffs but has no factor row " + std::to_string(wave - 1));
  }

  void CheckChapters() {
    const auto* chapters = Table<PveCfgCategory>();
    const auto* levels = Table<PveLevelCfgCategory>();
    const auto* bosses = Table<PveBossCfgCategory>();
    const auto* factors = Table<PveBuffFactorCfgCategory>();
    if (!chapters) return;
    if (chapters->GetEntryCnt() == 0) Report("PveCfg", "chapter-levels", "the table has no chapters");
    for (const auto& c : chapters->GetAll()) {
      std::string who = "chapter " + std::to_string(c.Id);
      // An empty list or a first entry of 0 means that the chapter waits for no other; only the
      // first entry is looked up.
      if (!c.CanPlayPveIdArray.empty() && c.CanPlayPveIdArray[0] != 0 && !chapters->TryGet(c.CanPlayPveIdArray[0]))
        Report("PveCfg", "chapter-lock", who + " waits for the unknown chapter " + std::to_string(c.CanPlayPveIdArray[0]));
      if (bosses && !bosses->TryGet(c.Id)) Report("PveBossCfg", "boss-row", who + " has no boss row");
      // The rest of the loop body depends on the level table, while the lock and boss checks above
      // do not.
      if (!levels) continue;
      int n = ChapterLevelCount(c.Id);
      if (n == 0) Report("PveLevelCfg", "chapter-levels", who + " has no level 1 (row " + std::to_string(c.Id * 1000 + 1) + ")");
      // As with waves, the factor row is numbered one level lower: level 2 of chapter 3 needs row
      // 3001.
      if (factors)
        for (int lv = 2; lv <= n; ++lv)
          if (!factors->TryGet(static_cast<int64_t>(c.Id) * 1000 + lv - 1))
            Report("PveBuffFactorCfg", "buff-factor",
                   who + " level " + std::to_string(lv) + " offers buffs but has no factor row " +
                       std::to_string(c.Id * 1000 + lv - 1));
    }
    // The loop above finds chapters without a boss; this one finds bosses without a chapter.
    if (bosses)
      for (const auto& b : bosses->GetAll()) {
        if (!chapters->TryGet(b.Id)) Report("PveBossCfg", "boss-row", "boss row " + std::to_string(b.Id) + " names no chapter");
        if (b.MaxHp <= 0) Report("PveBossCfg", "boss-row", "boss of chapter " + std::to_string(b.Id) + " has no hit points");
      }
    if (!levels) return;
    for (const auto& r : levels->GetAll()) {
      int chapter = r.Id / 1000, lv = r.Id % 1000;
      // If chapter 3 has rows 3001, 3002 and 3004, its count is 2, so row 3004 is reported
      // although its chapter exists.
      if (!chapters->TryGet(chapter) || lv < 1 || lv > ChapterLevelCount(chapter))
        Report("PveLevelCfg", "chapter-levels",
               "row " + std::to_string(r.Id) + " is unreachable: a chapter's levels run 1, 2, ... without gaps");
      // A recommended weapon of 0 means none. Other values are bare weapon types, unlike the level
      // ids in the duck groups.
      if (r.RecommendWeapon != 0 && !HasWeapon(r.RecommendWeapon))
        Report("PveLevelCfg", "recommend-weapon",
               "row " + std::to_string(r.Id) + " recommends the unknown weapon " + std::to_string(r.RecommendWeapon));
      CheckGroups("PveLevelCfg", r);
    }
  }

  void CheckBuffs() {
    const auto* buffs = Table<BuffCfgCategory>();
    if (!buffs) return;
    std::set<int> kinds;
    for (const auto& b : buffs->GetAll()) {
      int k = static_cast<int>(b.BType);
      // The range test takes AddAtk and Crit as the lowest and highest kinds, so a kind added
      // outside them needs a change here.
      if (k < static_cast<int>(BuffType::AddAtk) || k > static_cast<int>(BuffType::Crit)) {
        Report("BuffCfg", "buff-kind", "buff " + std::to_string(b.Id) + " has the unknown BType " + std::to_string(k));
        continue;
      }
      // The set counts distinct kinds, so several rows of one kind count once. Life steal and crit
      // are valid but do not count towards the three.
      if (b.BType != BuffType::SuckBlood && b.BType != BuffType::Crit) kinds.insert(k);
    }
    if (kinds.size() < 3)
      Report("BuffCfg", "buff-kinds",
             "offers need at least three buff kinds besides life steal and crit; found " + std::to_string(kinds.size()));
  }

  void CheckGlobals() {
    const auto* globals = Table<GlobalCfgCategory>();
    if (!globals) return;
    for (const auto& g : globals->GetAll())
      if (g.Id < static_cast<int>(GlobalCfgId::UserInitCoinCnt) || g.Id > static_cast<int>(GlobalCfgId::PanDefYForce))
        Report("GlobalCfg", "global-key", "id " + std::to_string(g.Id) + " is not a global key (101..106)");
    // These two keys just need a row. The loop below covers the three array keys, and a key in
    // range that neither loop names may be absent.
    for (GlobalCfgId key : {GlobalCfgId::UserInitCoinCnt, GlobalCfgId::RiviveMaxHpFactor})
      if (!globals->TryGet(static_cast<int>(key)))
        Report("GlobalCfg", "global-key", "key " + std::to_string(static_cast<int>(key)) + " has no row");
    for (GlobalCfgId key : {GlobalCfgId::PanDamageFactor, GlobalCfgId::PanDefXZForce, GlobalCfgId::PanDefYForce}) {
      const auto* row = globals->TryGet(static_cast<int>(key));
      // A missing row and an array of the wrong length give the same issue, since the array needs
      // one entry for each weapon type.
      if (!row || row->IntArray.size() != C_WeaponIds.size())
        Report("GlobalCfg", "pan-arrays",
               "key " + std::to_string(static_cast<int>(key)) + " needs an IntArray of 7 entries (weapons 101 ... 701)");
    }
  }
};

}  // namespace

std::vector<CfgIssue> CfgValidator::Validate(const TableTexts& texts) { return Checker(texts).Run(); }

// Reads "<name>.json" for each listed table. A file that cannot be opened is left out of the map,
// which Validate then reports as a missing table.
CfgValidator::TableTexts CfgValidator::ReadFolder(const std::string& dir) {
  TableTexts texts;
  for (const auto& d : CfgTables::All()) {
    std::ifstream in(dir + "/" + std::string(d.CfgName) + ".json", std::ios::binary);
    if (!in) continue;
    std::ostringstream s;
    s << in.rdbuf();
    texts.emplace(std::string(d.CfgName), s.str());
  }
  return texts;
}

}  // namespace game
