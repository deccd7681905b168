/*
 * Collects what other modules register from their static initialisers (flags, commands, start and
 * stop handlers) in one shared table, then turns the command line into a run. Main tries the raw
 * commands first, then parses argv into an AppOptions and hands it to the chosen command's
 * handler, or to RunGame when no command is named. Parsing depends on that table, so registrations
 * must be in place before Main runs. Both paths bring the engine up through StartEngine, which
 * runs the start handlers, and StopEngine is its counterpart at the end.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <map>

#include "app/AppOptions.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneManager.h"

#ifndef DB_VERSION
#define DB_VERSION "0"
#endif
#ifndef DB_DEFAULT_ASSETS_DIR
#define DB_DEFAULT_ASSETS_DIR "assets"
#endif

namespace app {
namespace {

struct Command {
  // Each of these takes a value, even a plain switch, hence "--continue 1" for the chapter
  // command.
  std::vector<std::string> Flags;
  CommandHandler Handler;
  std::string Usage;
};

// App state: what other modules registered to run at start, stop, and as
// sub-commands.
struct GlobalFlag {
  bool TakesValue = false;
  std::string Usage;
};

struct AppState {
  std::map<std::string, GlobalFlag> GlobalFlags;
  // Keyed by order, lowest first: the identity flag's 19 runs before the autoplayer's 20. Handlers
  // with equal order run as they were registered, which across source files is not a fixed
  // sequence, so a real dependency needs distinct numbers.
  std::multimap<int, StartupHandler> Startup;
  std::vector<std::function<void(const AppOptions&)>> Shutdown;
  std::map<std::string, Command> Commands;
  std::map<std::string, std::pair<RawCommandHandler, std::string>> RawCommands;
};
// The state is built on the first call because registrations come from static initialisers in
// other source files, whose order is unspecified. A plain global might not be constructed yet when
// the first of them runs.
AppState& A() {
  static AppState a;
  return a;
}

// The whole string must be a number: "12x" stops at the x and fails. Empty text needs its own
// test, since strtod then leaves end on the terminator.
bool ParseNumber(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && !s.empty();
}

}  // namespace

// The first occurrence wins: "--ads fail --ads watch" reads as "fail". Values gives both.
std::string AppOptions::Value(const std::string& name, const std::string& def) const {
  for (auto& [k, v] : Extra)
    if (k == name) return v;
  return def;
}

std::vector<std::string> AppOptions::Values(const std::string& name) const {
  std::vector<std::string> out;
  for (auto& [k, v] : Extra)
    if (k == name) out.push_back(v);
  return out;
}

bool AppOptions::Has(const std::string& name) const {
  for (auto& [k, v] : Extra)
    if (k == name) return true;
  return false;
}

void AddStartup(int order, StartupHandler h) { A().Startup.insert({order, std::move(h)}); }
void AddShutdown(std::function<void(const AppOptions&)> h) { A().Shutdown.push_back(std::move(h)); }
// Registering a name again replaces the earlier entry.
void AddCommand(const std::string& name, std::vector<std::string> flags, CommandHandler h, const std::string& usage) {
  A().Commands[name] = {std::move(flags), std::move(h), usage};
}

void AddGlobalFlag(const std::string& name, bool takesValue, const std::string& usage) {
  A().GlobalFlags[name] = {takesValue, usage};
}

void AddRawCommand(const std::string& name, RawCommandHandler h, const std::string& usage) {
  A().RawCommands[name] = {std::move(h), usage};
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out,
               "usage: duckbrawl [--headless] [--frames N] [--seconds S] [--data-dir DIR] [--seed N]\n"
               "                 [--fixed-dt SECONDS] [--log-file FILE] [--assets DIR] [--screenshot FILE]\n");
  for (auto& [name, f] : A().GlobalFlags) std::fprintf(out, "                 %s\n", f.Usage.c_str());
  for (auto& [name, c] : A().Commands) std::fprintf(out, "       duckbrawl %s\n", c.Usage.c_str());
  // A command may parse its own line and also list its flags as a command
  // (the lab does, for its valueless switches); it is shown once.
  for (auto& [name, c] : A().RawCommands)
    if (!A().Commands.contains(name)) std::fprintf(out, "       duckbrawl %s\n", c.second.c_str());
  std::fprintf(out,
               "       duckbrawl --version\n"
               "       duckbrawl [COMMAND] --help\n");
}

// Works left to right, so a command's own flags are known only after its name: "chapter --chapter
// 101" parses, while "--chapter 101 chapter" stops at an unknown flag. Options read before an
// error stay set in o.
bool ParseOptions(int argc, char** argv, AppOptions& o, std::string& error) {
  std::vector<std::string> extra;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      o.Help = true;
      continue;
    }
    if (a == "--version") {
      o.Version = true;
      continue;
    }
    if (a.rfind("--", 0) != 0) {
      o.Positional.push_back(a);
      if (o.Positional.size() == 1) {
        auto it = A().Commands.find(a);
        if (it != A().Commands.end()) extra = it->second.Flags;
      }
      continue;
    }
    // Takes the next argument whatever it looks like, so "--frames -1" gets as far as the number
    // check and is refused there as negative.
    auto need = [&](std::string& v) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string v;
    double d;
    if (a == "--headless") {
      o.Headless = true;
    } else if (a == "--frames" || a == "--seconds" || a == "--seed" || a == "--fixed-dt") {
      if (!need(v)) return false;
      if (!ParseNumber(v, d) || d < 0) {
        error = a + " takes a non-negative number, not '" + v + "'";
        return false;
      }
      if (a == "--frames") o.Frames = static_cast<uint64_t>(d);
      else if (a == "--seconds") o.Seconds = d;
      else if (a == "--seed") {
        o.Seed = static_cast<uint64_t>(d);
        o.HasSeed = true;
      } else {
        o.FixedDt = static_cast<float>(d);
        // Zero passes the shared check above but is refused here, because a FixedDt of 0 means the
        // flag was not given.
        if (o.FixedDt <= 0 || o.FixedDt > 1) {
          error = "--fixed-dt takes seconds in (0, 1]";
          return false;
        }
      }
    } else if (a == "--data-dir") {
      if (!need(o.DataDir)) return false;
    } else if (a == "--log-file") {
      if (!need(o.LogFile)) return false;
    } else if (a == "--assets") {
      if (!need(o.AssetsDir)) return false;
    } else if (a == "--screenshot") {
      if (!need(o.Screenshot)) return false;
    } else if (auto g = A().GlobalFlags.find(a); g != A().GlobalFlags.end()) {
      if (g->second.TakesValue) {
        if (!need(v)) return false;
      } else {
        v = "1";
      }
      o.Extra.push_back({a, v});
    } else if (std::find(extra.begin(), extra.end(), a) != extra.end()) {
      if (!need(v)) return false;
      o.Extra.push_back({a, v});
    } else {
      // Up to a '=': "--flag=value" may carry a value that is nobody's business.
      error = "unknown flag " + a.substr(0, a.find('=')) + (a.find('=') != std::string::npos ? " (give the value after a space)" : "");
      return false;
    }
  }
  return true;
}

std::string AssetsDir(const AppOptions& o) {
  if (!o.AssetsDir.empty()) return o.AssetsDir;
  const char* env = std::getenv("DB_ASSETS_DIR");
  return env ? env : DB_DEFAULT_ASSETS_DIR;
}

bool StartEngine(const AppOptions& o) {
  if (o.Headless) {
    // An SDL video driver already set in the environment is kept (last argument 0), but the audio
    // driver is always forced to dummy (1). Both are set before the engine starts because SDL
    // reads them when it initialises.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  eng::EngineOptions e;
  e.Headless = o.Headless;
  e.FixedFrameTime = o.FixedDt;
  e.Seed = o.Seed;
  // A fixed time step also counts as a seeded run: "--fixed-dt 0.02" without "--seed" uses seed 0.
  e.HasSeed = o.HasSeed || o.FixedDt > 0;
  e.DataDir = o.DataDir;
  e.LogFile = o.LogFile;
  // Must come before the next line, which builds the default log path from this folder.
  if (!o.DataDir.empty()) eng::Application::SetPersistentDataPath(o.DataDir);
  if (e.LogFile.empty()) e.LogFile = eng::Application::PersistentDataPath() + "/duckbrawl.log";
  if (!eng::Engine::Init(e)) return false;
  eng::Resources::SetRoot(AssetsDir(o));
  // The position here is the scene index used elsewhere: RunGame loads 0, "--endless" waits for 1
  // and the chapter command loads 2. Reordering the list breaks them.
  eng::SceneManager::SetBuildScenes({"Scenes/Boot", "Scenes/Home", "Scenes/Play", "Scenes/Battle"});
  // The first handler to return false ends the start, and later ones do not run.
  for (auto& [order, h] : A().Startup)
    if (!h(o)) return false;
  return true;
}

void StopEngine(const AppOptions& o) {
  for (auto& h : A().Shutdown) h(o);
  eng::Engine::Shutdown();
}

int RunGame(const AppOptions& o) {
  if (!StartEngine(o)) return 1;
  eng::Log::Info("Duck Brawl starting");
  eng::SceneManager::LoadScene(0);
  // The lambda holds its own copy of the options, so it does not rely on the caller's object.
  eng::Engine::RunThen(o.Frames, o.Seconds, [o] { StopEngine(o); });
  return 0;
}

// Returns 0 for help and version, 2 for a bad command line, and otherwise the result of the
// handler or of RunGame, which is 1 when the engine does not start.
int Main(int argc, char** argv) {
  if (argc >= 2) {
    auto raw = A().RawCommands.find(argv[1]);
    if (raw != A().RawCommands.end()) {
      // Asked for help, a raw command answers with its usage and runs nothing.
      for (int i = 2; i < argc; ++i)
        if (std::string a = argv[i]; a == "--help" || a == "-h") {
          std::printf("usage: duckbrawl %s\n", raw->second.second.c_str());
          return 0;
        }
      return raw->second.first(argc, argv);
    }
  }
  AppOptions o;
  std::string error;
  // A failure is not returned at once, because the loops below must also run for a bad line.
  bool parsed = ParseOptions(argc, argv, o, error);
  // A real-name identity given on the command line lives on in the options
  // only: the process's own copy of its arguments (and so its command line as
  // others see it) is blanked.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--autoplay-identity") == 0) explicit_bzero(argv[i + 1], std::strlen(argv[i + 1]));
  // Help wins over a bad line, wherever it stands ("duckbrawl --nope --help").
  for (int i = 1; i < argc && !o.Help; ++i) o.Help = std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h";
  if (!parsed && !o.Help) {
    std::fprintf(stderr, "duckbrawl: %s\n", error.c_str());
    PrintUsage(stderr);
    return 2;
  }
  // The end iterator stands for both no command and an unknown one. Help then prints the full
  // usage for either, while the check further down tells them apart by Positional.
  auto cmd = o.Positional.empty() ? A().Commands.end() : A().Commands.find(o.Positional[0]);
  if (o.Help) {
    if (cmd != A().Commands.end()) std::printf("usage: duckbrawl %s\n", cmd->second.Usage.c_str());
    else PrintUsage(stdout);
    return 0;
  }
  if (o.Version) {
    std::printf("Duck Brawl %s\n", DB_VERSION);
    return 0;
  }
  if (!o.Positional.empty()) {
    if (cmd == A().Commands.end()) {
      std::fprintf(stderr, "duckbrawl: unknown command %s\n", o.Positional[0].c_str());
      PrintUsage(stderr);
      return 2;
    }
    return cmd->second.Handler(o);
  }
  return RunGame(o);
}

}  // namespace app
