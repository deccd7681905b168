#pragma once
// Runs the real duckbrawl binary and collects what it did.
#include <string>
#include <vector>

namespace dbtest {

struct AppRun {
  int ExitCode = -1;
  std::string Stderr;
  std::string Log;  // the log file in the data folder
};

// Runs duckbrawl with args; the data folder is dataDir (made if missing).
AppRun RunApp(const std::vector<std::string>& args, const std::string& dataDir);

}  // namespace dbtest
