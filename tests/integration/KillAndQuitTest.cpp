// Launch after launch of the real game over one data folder, each ended by
// a SIGKILL or a SIGTERM (at a random moment, or right after a level-up, a
// collected rescue reward, a result or the way home from it) or by its own
// time running out, while the autoplayer plays chapters and does the home
// chores. Across every launch the value the store holds (coins, the price of
// every weapon level, bought weapon and character level owned, a rescue
// reward waiting to be collected) is accounted against what the player saw
// earned (the results' coins): after a SIGKILL nothing earned more than half
// a second before it may be missing, after a quit nothing at all, and the
// store never holds more than was earned.
//
// A moment that does not come within 6 s becomes a random one; a profile
// near the top levels starts over. DB_KILLQUIT_LAUNCHES=N sets the number of
// launches (default 7, one of each ending), DB_KILLQUIT_SEED the seed of the
// endings and the launches; scripts/killquit.sh runs a long series and
// prints the figures.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "integration/AppRun.h"
#include "support/TestEnv.h"

namespace {

using nlohmann::json;

json ShippedTable(const std::string& name) {
  std::ifstream in(dbtest::SourceDir() + "/assets/tables/" + name + ".json");
  return json::parse(in);
}

// The prices the value is counted in, from the shipped tables.
struct Prices {
  std::map<int64_t, json> WeaponLv, Actor, Weapon, Pve;
  Prices() {
    const std::pair<const char*, std::map<int64_t, json>*> tables[] = {
        {"WeaponLvCfg", &WeaponLv}, {"ActorCfg", &Actor}, {"WeaponCfg", &Weapon}, {"PveCfg", &Pve}};
    for (auto [name, rows] : tables) {
      const json table = ShippedTable(name);
      for (const json& row : table["_entryList"]) (*rows)[row["Id"].get<int64_t>()] = row;
    }
  }
  int64_t Of(const std::map<int64_t, json>& rows, int64_t id, const char* field) const {
    auto it = rows.find(id);
    return it == rows.end() ? 0 : it->second.value(field, 0);
  }
};

constexpr int C_BuyType = 4;  // WeaponCfg UnlockType: bought with coins

// Everything the store holds that coins bought or will become.
int64_t ValueHeld(const std::string& dir, const Prices& p, std::string& why) {
  const json profile = dbtest::Stored("DataStorage", dir);
  if (!profile.is_object()) {
    why = "no readable profile";
    return -1;
  }
  int64_t value = profile.value("OwnCoinCnt", 0);
  for (const json& w : profile.value("WeaponInfoList", json::array())) {
    if (!w.value("IsOwn", false)) continue;
    const int64_t id = w.value("WeaponId", 0);
    for (int64_t l = 1; l < w.value("Level", 1); ++l) value += p.Of(p.WeaponLv, id * 1000 + l, "UpNeedCoin");
    if (p.Of(p.Weapon, id, "UnlockType") == C_BuyType) value += p.Of(p.Weapon, id, "UnlockParam");
  }
  const int64_t actor = profile.value("UsingActorId", 101);
  for (int64_t l = 1; l < profile.value("ActorLvId", 1); ++l) value += p.Of(p.Actor, actor * 1000 + l, "UpLvCoinCnt");
  const json rescue = dbtest::Stored("AutoRescueTaskSysStorage", dir);
  if (rescue.is_object() && rescue.value("State", 0) == 3)
    value += p.Of(p.Pve, rescue.value("PveId", 0), "RescueTaskRewardCoin");
  return value;
}

void KvSet(const std::string& dir, const std::string& key, const std::string& text) {
  auto r = dbtest::RunApp({"kv", "set", key, text, "--data-dir", dir}, dir + "/kv");
  ASSERT_EQ(r.ExitCode, 0) << key << ": " << r.Stderr;
}

// How a launch ends.
enum class Ending { KillAtRandom, KillAfterLevelUp, KillAfterCollect, KillAfterResult, KillOnTheWayHome, Term, OwnTime };
constexpr int C_Endings = 7;
const char* const C_EndingNames[] = {"kill at random", "kill on level-up", "kill on collect", "kill on result",
                                     "kill on way home", "term", "own time"};
const char* const C_Triggers[] = {"", "autoplay: tap UpLvBtn", "autoplay: tap GetRewardBtn",
                                  "autoplay: the run is over: ", "autoplay: tap BackHomeBtn"};
constexpr const char* C_RunLine = "autoplay: the run is over: ";

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

struct Tally {
  int Launches = 0, Kills = 0, Terms = 0, OwnEnds = 0, Results = 0, LevelUps = 0, Collects = 0;
  // Lost: earned more than half a second before a kill (or before a quit)
  // and not stored; Unstored: seen earned at all before the kill and not
  // stored (within the half second a kill may take it).
  int64_t Earned = 0, Lost = 0, Unstored = 0, PaidTwice = 0;
};

TEST(KillAndQuitTest, NoValueIsLostOrPaidTwiceAcrossKilledAndQuitLaunches) {
  const int launches = EnvInt("DB_KILLQUIT_LAUNCHES", C_Endings);
  std::mt19937 rng(static_cast<uint32_t>(EnvInt("DB_KILLQUIT_SEED", 22)));
  const Prices prices;
  const std::string dir = dbtest::TempDir("killquit");
  KvSet(dir, "PolicyFlag", "1");

  // A profile back from a first run, with coins to spend on levels.
  json weapons = json::array();
  for (const auto& [id, row] : prices.Weapon) weapons.push_back({{"WeaponId", id}, {"IsOwn", id == 101}, {"Level", 1}});
  const json profile = {{"UsingActorId", 101}, {"ActorLvId", 1},       {"UsingWeaponId", 101},
                        {"WeaponInfoList", weapons}, {"PlayerName", "Tuvelo"}, {"HisMaxLevel", 0},
                        {"HisMaxKill", 0},       {"BattledCnt", 1},     {"OwnCoinCnt", 3000}};
  KvSet(dir, "DataStorage", profile.dump());

  Tally t;
  for (int i = 0; i < launches; ++i) {
    const Ending ending = launches <= C_Endings ? static_cast<Ending>(i % C_Endings)
                                               : static_cast<Ending>(std::uniform_int_distribution<>(0, C_Endings - 1)(rng));
    SCOPED_TRACE("launch " + std::to_string(i) + ", ending " + std::to_string(static_cast<int>(ending)));
    // A reward waits at every launch, and coins for the level-ups.
    const json rescue = dbtest::Stored("AutoRescueTaskSysStorage", dir);
    if (!rescue.is_object() || rescue.value("State", 0) != 3)
      KvSet(dir, "AutoRescueTaskSysStorage", R"({"State":3,"PveId":101,"CompleteTime":1})");
    json stored = dbtest::Stored("DataStorage", dir);
    ASSERT_TRUE(stored.is_object());
    int topLevel = stored.value("ActorLvId", 1);
    for (const json& w : stored.value("WeaponInfoList", json::array())) topLevel = std::max(topLevel, w.value("Level", 1));
    if (topLevel >= 40) {
      // Near the tops there is little left to level up: a new profile.
      json fresh = profile;
      fresh["BattledCnt"] = stored.value("BattledCnt", 1);
      KvSet(dir, "DataStorage", fresh.dump());
    } else if (stored.value("OwnCoinCnt", 0) < 1000) {
      stored["OwnCoinCnt"] = stored.value("OwnCoinCnt", 0) + 2000;
      KvSet(dir, "DataStorage", stored.dump());
    }
    std::string why;
    const int64_t before = ValueHeld(dir, prices, why);
    ASSERT_GE(before, 0) << why;

    const bool term = ending == Ending::Term;
    const bool own = ending == Ending::OwnTime;
    // SIGTERM comes at one of the kill moments.
    const int moment = term ? std::uniform_int_distribution<>(0, 4)(rng) : static_cast<int>(ending);
    const std::string trigger = own ? "" : C_Triggers[moment];
    // One reward waits per launch; the others come again and again.
    const int occurrence = moment == static_cast<int>(Ending::KillAfterCollect) ? 1 : std::uniform_int_distribution<>(1, 3)(rng);
    const double delay = std::uniform_int_distribution<>(0, 1)(rng) ? 0.0 : std::uniform_real_distribution<>(0, 0.4)(rng);
    // Headless under a fixed frame time the game plays a few hundred game
    // seconds per real one: a chapter run takes about half a real second.
    const double at = std::uniform_real_distribution<>(0.2, 3.0)(rng);
    const double gameSeconds = own ? std::uniform_real_distribution<>(100.0, 600.0)(rng) : 4000.0;

    std::vector<dbtest::SeenLine> lines;
    double signalled = -1;
    double triggerSeen = -1;
    int seenCount = 0;
    size_t scanned = 0;
    auto when = [&](const std::vector<dbtest::SeenLine>& seen, double now) {
      if (own) return false;
      if (trigger.empty()) return now >= at;
      for (; scanned < seen.size(); ++scanned)
        if (triggerSeen < 0 && seen[scanned].Text.find(trigger) != std::string::npos && ++seenCount == occurrence)
          triggerSeen = seen[scanned].Seconds;
      return triggerSeen >= 0 && now >= triggerSeen + delay;
    };
    const auto r = dbtest::RunAppWatched({"--headless", "--autoplay", "--fixed-dt", "0.025", "--seed",
                                          std::to_string(i + 1), "--seconds", std::to_string(gameSeconds),
                                          "--data-dir", dir},
                                         dir, term ? SIGTERM : SIGKILL, when, lines, signalled, own ? 120 : 6);
    ++t.Launches;
    if (signalled < 0 || own) {
      ++t.OwnEnds;
      EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
    } else if (term) {
      ++t.Terms;
      EXPECT_EQ(r.ExitCode, 0) << "a SIGTERM is a quit: " << r.Stderr;
    } else {
      ++t.Kills;
    }

    // What the player saw earned, and when; what the game says it paid.
    int64_t earned = 0, earnedInTime = 0, paidUnseen = 0;
    const bool killed = signalled >= 0 && !term && !own;
    for (const auto& l : lines) {
      t.LevelUps += l.Text.find("autoplay: tap UpLvBtn") != std::string::npos ||
                    l.Text.find("autoplay: tap LvUpBtn") != std::string::npos;
      t.Collects += l.Text.find("autoplay: tap GetRewardBtn") != std::string::npos;
      if (size_t p = l.Text.find(" pays "); p != std::string::npos && l.Text.find(" coins", p) != std::string::npos)
        paidUnseen += std::atoll(l.Text.c_str() + p + 6);
      const size_t run = l.Text.find(C_RunLine);
      if (run == std::string::npos) continue;
      const json line = json::parse(l.Text.substr(run + std::string(C_RunLine).size()), nullptr, false);
      ASSERT_TRUE(line.is_object()) << l.Text;
      const int64_t coins = line["run"].value("coins", 0);
      ++t.Results;
      earned += coins;
      paidUnseen = 0;  // the result the player saw is the one paid before it
      if (!killed || l.Seconds <= signalled - 0.5) earnedInTime += coins;
    }
    const int64_t after = ValueHeld(dir, prices, why);
    ASSERT_GE(after, 0) << why;
    t.Earned += earned;
    const int64_t lost = before + earnedInTime - after;
    const int64_t twice = after - (before + earned + paidUnseen);
    EXPECT_LE(lost, 0) << "value lost: held " << before << ", saw " << earnedInTime << " earned in time, now " << after
                       << "\n" << dbtest::Stored("DataStorage", dir).dump();
    EXPECT_LE(twice, 0) << "paid twice: held " << before << ", saw " << earned << " earned (+" << paidUnseen
                        << " paid unseen), now " << after;
    t.Lost += std::max<int64_t>(0, lost);
    t.Unstored += std::max<int64_t>(0, before + earned - after);
    std::printf("[ launch %3d ] %-18s %s at %5.2f s: value %lld -> %lld, %lld earned\n", i, C_EndingNames[static_cast<int>(ending)],
                signalled < 0 ? "no signal" : term ? "SIGTERM" : "SIGKILL", signalled, static_cast<long long>(before),
                static_cast<long long>(after), static_cast<long long>(earned));
    t.PaidTwice += std::max<int64_t>(0, twice);
  }
  std::printf("[ killquit ] %d launches: %d SIGKILL, %d SIGTERM, %d own end; %d results, %d level-ups, %d collects; "
              "%lld coins earned, %lld value lost, %lld not stored at a kill, %lld paid twice\n",
              t.Launches, t.Kills, t.Terms, t.OwnEnds, t.Results, t.LevelUps, t.Collects,
              static_cast<long long>(t.Earned), static_cast<long long>(t.Lost), static_cast<long long>(t.Unstored),
              static_cast<long long>(t.PaidTwice));
  RecordProperty("launches", t.Launches);
  RecordProperty("lost", static_cast<int>(t.Lost));
  RecordProperty("paid_twice", static_cast<int>(t.PaidTwice));
  EXPECT_GT(t.Results + t.LevelUps, 0) << "the launches hardly played";
}

}  // namespace
