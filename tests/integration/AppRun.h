#pragma once
// Runs the real duckbrawl binary and collects what it did.
#include <csignal>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace dbtest {

struct AppRun {
  int ExitCode = -1;
  std::string Stdout;
  std::string Stderr;
  std::string Log;  // the log file in the data folder
};

// Runs duckbrawl with args; the data folder is dataDir (made if missing).
// inChild, when given, runs in the child just before the program starts (to
// set limits, say).
AppRun RunApp(const std::vector<std::string>& args, const std::string& dataDir,
              const std::function<void()>& inChild = {});

// Runs duckbrawl and kills it (SIGKILL, as a crash would, or the signal
// given) as soon as its log shows text, or once maxSeconds of wall time pass;
// seen tells which. The store is left as the running game had it, write-ahead
// log included. inChild as for RunApp.
AppRun RunAppUntilLog(const std::vector<std::string>& args, const std::string& dataDir, const std::string& text,
                      bool& seen, double maxSeconds = 60, int signal = SIGKILL,
                      const std::function<void()>& inChild = {});

// A log line and when the test first saw it (seconds since the launch).
struct SeenLine {
  double Seconds = 0;
  std::string Text;
};

// Runs duckbrawl, reading its log as it grows (every 2 ms, across the log's
// rotation), and sends it sig as soon as signalWhen answers true for the
// lines seen so far and the seconds since the launch, or once maxSeconds
// pass; a launch that ends first is not signalled. lines gets every new log line, stamped when it was
// seen; signalledAt the moment of the signal (-1: none).
AppRun RunAppWatched(const std::vector<std::string>& args, const std::string& dataDir, int sig,
                     const std::function<bool(const std::vector<SeenLine>&, double)>& signalWhen,
                     std::vector<SeenLine>& lines, double& signalledAt, double maxSeconds);

// The value a data folder's store holds for key, read back through
// `duckbrawl kv get`; null when the key is missing.
nlohmann::json Stored(const std::string& key, const std::string& dataDir);

// Coins a fresh profile starts with (GlobalCfg row 101).
int StartCoins();

// Where text appears in log at or after from; a test failure (and from) when
// it does not, so a chain of calls checks the order of the lines.
size_t After(const std::string& log, const std::string& text, size_t from);

}  // namespace dbtest
