#pragma once
// The command line of duckbrawl, and the places other modules plug into the
// start of the app (a window, an audio device) and its sub-commands.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
  bool Headless = false;
  uint64_t Frames = 0;
  double Seconds = 0;
  std::string DataDir;
  std::string AssetsDir;
  std::string LogFile;
  bool HasSeed = false;
  uint64_t Seed = 0;
  float FixedDt = 0;
  std::string Screenshot;
  bool Help = false;     // --help or -h: the usage on standard output, exit 0
  bool Version = false;  // --version: the name and version, exit 0
  std::vector<std::string> Positional;  // sub-command and its arguments
  std::vector<std::pair<std::string, std::string>> Extra;  // --name value pairs a sub-command takes
  std::string Value(const std::string& name, const std::string& def = "") const;
  std::vector<std::string> Values(const std::string& name) const;  // a repeated flag, in order
  bool Has(const std::string& name) const;
};

// A flag of the game itself that a module adds (for example "--ads MODE"),
// read back with AppOptions::Value / Values / Has. A flag without a value
// reads as "1".
void AddGlobalFlag(const std::string& name, bool takesValue, const std::string& usage);

// Parses argv; false with a message on an unknown or malformed flag.
bool ParseOptions(int argc, char** argv, AppOptions& out, std::string& error);
// The whole usage (the game's flags and every sub-command) on out.
void PrintUsage(std::FILE* out);

// Runs before the first frame, after the engine is up (e.g. opening the
// window); a false return stops the app with exit code 1.
using StartupHandler = std::function<bool(const AppOptions&)>;
void AddStartup(int order, StartupHandler h);
// Runs after the last frame, before the engine shuts down.
void AddShutdown(std::function<void(const AppOptions&)> h);

// "duckbrawl NAME ..." runs the handler instead of the game. Extra flags the
// command takes are listed so the parser accepts them ("--state").
using CommandHandler = std::function<int(const AppOptions&)>;
void AddCommand(const std::string& name, std::vector<std::string> extraFlags, CommandHandler h,
                const std::string& usage);

// A sub-command that parses its own arguments (argv[1] is NAME).
using RawCommandHandler = std::function<int(int argc, char** argv)>;
void AddRawCommand(const std::string& name, RawCommandHandler h, const std::string& usage);

// The assets folder: --assets, else $DB_ASSETS_DIR, else the source tree's.
std::string AssetsDir(const AppOptions& o);
// Starts the engine with the options, as the game does (used by commands).
bool StartEngine(const AppOptions& o);
void StopEngine(const AppOptions& o);
// Runs the game: scene 0, then frames until quit or the limits.
int RunGame(const AppOptions& o);
int Main(int argc, char** argv);

}  // namespace app
