#pragma once
// Runs the real duckbrawl binary and collects what it did.
#include <functional>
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

}  // namespace dbtest
