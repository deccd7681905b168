// `duckbrawl lab [--weapon ID] [--level N] [--ducks COUNT] [--duck-weapon CODE]
//  [--boss CHAPTER] [--bot] [--headless] [--frames N | --seconds S]
//  [--fixed-dt DT] [--seed N] [--screenshot FILE]`: the combat lab. The
// player (weapon ID at level N, default 101 at 1) and COUNT ducks (default
// 10, duck weapon code default 101001) on an arena with a drop into the
// water all around, the camera following the player, the HUD, effects and
// sounds; --boss adds the chapter's boss (its PveBossCfg row) in a corner.
// The joystick (drag anywhere, a gamepad stick or WASD) walks; letting go
// strikes the nearest duck in reach. --bot plays with a finger on that
// joystick (--auto-strike is the old name of it). The run ends 2 s after the
// fight is decided, or when the time is up. Then exactly one line goes to
// standard output (boss_hp only with --boss):
//   {"lab":{"seconds":S,"kills":K,"damage_dealt":D,"damage_taken":T,"player_hp":H,"ducks_left":L,"boss_hp":B}}
// With --fixed-dt the same seed prints the same line.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/lab/LabFight.h"
#include "app/lab/LabMode.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/config/CfgMgr.h"
#include "game/config/PveBossCfgCategory.h"
#include "game/config/WeaponCfgCategory.h"
#include "game/config/WeaponLvCfgCategory.h"

namespace app {
namespace {

using namespace eng;

bool ParseInt(const std::string& s, int lo, int hi, int& out) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

int RunLab(const AppOptions& o, const LabArgs& a) {
  if (!StartEngine(o)) return 1;
  Application::SetTargetFrameRate(40);
  auto* cfg = game::CfgMgr::GetInstance();
  cfg->LoadAllCfgSync(nullptr);
  if (!cfg->GetEntry<game::WeaponCfgEntry>(a.Weapon) ||
      !cfg->GetEntry<game::WeaponLvCfgEntry>(static_cast<int64_t>(a.Weapon) * 1000 + a.Level) ||
      !cfg->GetEntry<game::WeaponLvCfgEntry>(a.DuckWeapon)) {
    std::fprintf(stderr, "duckbrawl lab: no weapon %d at level %d, or no duck weapon %d\n", a.Weapon, a.Level,
                 a.DuckWeapon);
    StopEngine(o);
    return 2;
  }
  const auto* bossRow = a.Boss ? cfg->GetEntry<game::PveBossCfgEntry>(a.Boss) : nullptr;
  if (a.Boss && !bossRow) {
    std::fprintf(stderr, "duckbrawl lab: no boss for chapter %d\n", a.Boss);
    StopEngine(o);
    return 2;
  }
  LabMode* mode = BuildLabFight(a);

  // The run's length as it was lived, hit-stops included, on the clock
  // --seconds counts.
  const double t0 = Time::UnscaledTime();
  // In the browser the loop returns at once and the end comes later.
  auto rc = std::make_shared<int>(0);
  Engine::RunThen(o.Frames, o.Seconds, [o, mode, t0, rc] {
    std::string line = mode->ResultLine(Time::UnscaledTime() - t0);
    // The line is the run's result: one that did not get out (a full disk, a
    // closed pipe) fails the run instead of passing for an empty one.
    const bool written = std::fprintf(stdout, "%s\n", line.c_str()) > 0 && std::fflush(stdout) == 0;
    const int err = errno;
    StopEngine(o);
    if (!written) {
      std::fprintf(stderr, "duckbrawl lab: cannot write the result line: %s\n", std::strerror(err));
      *rc = 1;
    }
  });
  return *rc;
}

int RunLabCommand(const AppOptions& o) {
  LabArgs a;
  bool ok = ParseInt(o.Value("--weapon", "101"), 101, 799, a.Weapon) &&
            ParseInt(o.Value("--level", "1"), 1, 50, a.Level) && ParseInt(o.Value("--ducks", "10"), 0, 200, a.Ducks) &&
            ParseInt(o.Value("--duck-weapon", "101001"), 101001, 799999, a.DuckWeapon) &&
            ParseInt(o.Value("--boss", "0"), 0, 999, a.Boss);
  if (!ok) {
    std::fprintf(stderr,
                 "duckbrawl lab: --weapon 101..701, --level 1..50, --ducks 0..200, --duck-weapon like 101001, "
                 "--boss like 101\n");
    return 2;
  }
  a.Bot = o.Has("--bot");
  return RunLab(o, a);
}

// --bot (and its old name --auto-strike) takes no value; the command line
// gives every flag of a sub-command one, so it is read here first.
int RunLabRaw(int argc, char** argv) {
  std::vector<char*> args;
  bool bot = false;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--bot" || arg == "--auto-strike") bot = true;
    else args.push_back(argv[i]);
  }
  AppOptions o;
  std::string error;
  if (!ParseOptions(static_cast<int>(args.size()), args.data(), o, error)) {
    std::fprintf(stderr, "duckbrawl: %s\n", error.c_str());
    PrintUsage(stderr);
    return 2;
  }
  if (bot) o.Extra.push_back({"--bot", "1"});
  return RunLabCommand(o);
}

const char* C_LabUsage =
    "lab [--weapon ID] [--level N] [--ducks COUNT] [--duck-weapon CODE] [--boss CHAPTER] [--bot] "
    "[--headless] [--frames N | --seconds S] [--fixed-dt DT] [--seed N] [--screenshot FILE]";

[[maybe_unused]] const bool S_LabCommandRegistered = [] {
  AddCommand("lab", {"--weapon", "--level", "--ducks", "--duck-weapon", "--boss"}, RunLabCommand, C_LabUsage);
  AddRawCommand("lab", RunLabRaw, C_LabUsage);
  return true;
}();

}  // namespace
}  // namespace app
