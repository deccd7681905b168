#include "integration/AppRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace dbtest {

namespace {
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

AppRun RunApp(const std::vector<std::string>& args, const std::string& dataDir,
              const std::function<void()>& inChild) {
  std::filesystem::create_directories(dataDir);
  std::string outFile = dataDir + "/stdout.txt";
  std::string errFile = dataDir + "/stderr.txt";
  AppRun r;
  std::fflush(nullptr);  // nothing buffered here is written twice by the child
  pid_t pid = fork();
  if (pid == 0) {
    FILE* f = std::freopen(errFile.c_str(), "w", stderr);
    f = std::freopen(outFile.c_str(), "w", stdout);
    (void)f;
    if (inChild) inChild();
    std::vector<std::string> all = {DB_DUCKBRAWL_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) {
    r.Stderr = std::string("fork failed: ") + std::strerror(errno);
    return r;
  }
  // A signal may cut the wait short; the run is only read once it ended, and
  // a wait that fails never passes for a clean exit with no output.
  int status = 0;
  pid_t done = -1;
  do done = waitpid(pid, &status, 0);
  while (done < 0 && errno == EINTR);
  if (done != pid) {
    r.Stderr = std::string("waitpid failed: ") + std::strerror(errno);
    return r;
  }
  r.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.Stdout = ReadAll(outFile);
  r.Stderr = ReadAll(errFile);
  r.Log = ReadAll(dataDir + "/duckbrawl.log");
  return r;
}

}  // namespace dbtest
