#include "integration/AppRun.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "support/TestEnv.h"

namespace dbtest {

namespace {
// A file that cannot be opened reads as an empty string, so a log not yet created simply has size
// 0.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The shipped time sources are public servers: a launch under test keeps
// time on loopback (where nothing answers) unless the test names its own.
// The raw sub-commands parse their own lines and never ask for time.
void AddLoopbackTime(std::vector<std::string>& args) {
  if (args.size() > 1 && (args[1] == "kv" || args[1] == "lab")) return;
  const std::pair<const char*, const char*> loopback[] = {{"NtpServer=", "127.0.0.1:123"},
                                                          {"TimeBaseUrl=", "http://127.0.0.1:8123"}};
  for (const auto& [key, value] : loopback) {
    bool named = false;
    for (const std::string& a : args) named |= a.rfind(key, 0) == 0;
    if (!named) args.insert(args.end(), {"--config", std::string(key) + value});
  }
}

// Starts duckbrawl with its output going to files in the data folder; -1
// with the reason in error when it cannot.
pid_t Spawn(const std::vector<std::string>& args, const std::string& dataDir, const std::function<void()>& inChild,
            std::string& error) {
  std::filesystem::create_directories(dataDir);
  const std::string outFile = dataDir + "/stdout.txt";
  const std::string errFile = dataDir + "/stderr.txt";
  std::fflush(nullptr);  // nothing buffered here is written twice by the child
  pid_t pid = fork();
  if (pid == 0) {
    FILE* f = std::freopen(errFile.c_str(), "w", stderr);
    f = std::freopen(outFile.c_str(), "w", stdout);
    (void)f;
    if (inChild) inChild();
    std::vector<std::string> all = {DB_DUCKBRAWL_EXE};
    all.insert(all.end(), args.begin(), args.end());
    AddLoopbackTime(all);
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) error = std::string("fork failed: ") + std::strerror(errno);
  return pid;
}

// Waits for the child to end; a signal may cut the wait short. False with
// the reason when the wait fails, so it never passes for a clean exit.
bool Wait(pid_t pid, int& status, std::string& error) {
  pid_t done = -1;
  do done = waitpid(pid, &status, 0);
  while (done < 0 && errno == EINTR);
  if (done == pid) return true;
  error = std::string("waitpid failed: ") + std::strerror(errno);
  return false;
}

AppRun Collect(int status, const std::string& dataDir) {
  AppRun r;
  // A death by signal is reported as shells do it: SIGKILL is 9, so the code becomes 137.
  r.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.Stdout = ReadAll(dataDir + "/stdout.txt");
  r.Stderr = ReadAll(dataDir + "/stderr.txt");
  r.Log = ReadAll(dataDir + "/duckbrawl.log");
  return r;
}

AppRun Failed(const std::string& error) {
  AppRun r;
  r.Stderr = error;
  return r;
}
}  // namespace

AppRun RunApp(const std::vector<std::string>& args, const std::string& dataDir,
              const std::function<void()>& inChild) {
  std::string error;
  pid_t pid = Spawn(args, dataDir, inChild, error);
  if (pid < 0) return Failed(error);
  int status = 0;
  if (!Wait(pid, status, error)) return Failed(error);
  return Collect(status, dataDir);
}

AppRun RunAppUntilLog(const std::vector<std::string>& args, const std::string& dataDir, const std::string& text,
                      bool& seen, double maxSeconds, int signal, const std::function<void()>& inChild) {
  seen = false;
  const std::string logPath = dataDir + "/duckbrawl.log";
  const size_t from = ReadAll(logPath).size();  // a launch before this one may have left lines
  std::string error;
  pid_t pid = Spawn(args, dataDir, inChild, error);
  if (pid < 0) return Failed(error);
  int status = 0;
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  while (!seen && !ended && std::chrono::steady_clock::now() < deadline) {
    const std::string log = ReadAll(logPath);
    seen = log.size() > from && log.find(text, from) != std::string::npos;
    if (!seen) {
      ended = waitpid(pid, &status, WNOHANG) == pid;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  if (!ended) {
    kill(pid, signal);
    if (!Wait(pid, status, error)) return Failed(error);
  }
  return Collect(status, dataDir);
}

AppRun RunAppWatched(const std::vector<std::string>& args, const std::string& dataDir, int sig,
                     const std::function<bool(const std::vector<SeenLine>&, double)>& signalWhen,
                     std::vector<SeenLine>& lines, double& signalledAt, double maxSeconds) {
  lines.clear();
  signalledAt = -1;
  const std::string logPath = dataDir + "/duckbrawl.log";
  // The log is read through an open descriptor, which follows the file when
  // the game rotates it away; the new file is opened once the old one is
  // read to its end. A launch before this one may have left lines.
  int fd = open(logPath.c_str(), O_RDONLY);
  if (fd >= 0) lseek(fd, 0, SEEK_END);
  std::string partial;
  const auto start = std::chrono::steady_clock::now();
  auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  auto readNew = [&] {
    for (;;) {
      if (fd < 0 && (fd = open(logPath.c_str(), O_RDONLY)) < 0) return;
      char buf[65536];
      ssize_t n;
      while ((n = read(fd, buf, sizeof buf)) > 0) partial.append(buf, static_cast<size_t>(n));
      struct stat held {}, named{};
      if (fstat(fd, &held) != 0 || stat(logPath.c_str(), &named) != 0 || held.st_ino == named.st_ino) break;
      close(fd);  // rotated: on to the new file
      fd = -1;
    }
    const double now = since();
    for (size_t nl; (nl = partial.find('\n')) != std::string::npos; partial.erase(0, nl + 1))
      lines.push_back({now, partial.substr(0, nl)});
  };
  std::string error;
  pid_t pid = Spawn(args, dataDir, {}, error);
  if (pid < 0) {
    if (fd >= 0) close(fd);
    return Failed(error);
  }
  int status = 0;
  bool ended = false;
  while (!ended) {
    readNew();
    if (signalWhen(lines, since()) || since() >= maxSeconds) {
      kill(pid, sig);
      signalledAt = since();
      break;
    }
    ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!ended && !Wait(pid, status, error)) {
    if (fd >= 0) close(fd);
    return Failed(error);
  }
  readNew();
  if (fd >= 0) close(fd);
  return Collect(status, dataDir);
}

nlohmann::json Stored(const std::string& key, const std::string& dataDir) {
  // The command's own output goes to the kv subfolder, so the stdout.txt and stderr.txt of a game
  // run in dataDir survive.
  auto r = RunApp({"kv", "get", key, "--data-dir", dataDir}, dataDir + "/kv");
  if (r.ExitCode != 0) return nlohmann::json();
  // With exceptions off, unparsable output gives a discarded value instead of a throw.
  return nlohmann::json::parse(r.Stdout, nullptr, false);
}

int StartCoins() {
  std::ifstream in(SourceDir() + "/assets/tables/GlobalCfg.json");
  const auto g = nlohmann::json::parse(in);
  for (auto& e : g["_entryList"])
    if (e["Id"] == 101) return e["IntValue"];
  return -1;
}

size_t After(const std::string& log, const std::string& text, size_t from) {
  size_t p = log.find(text, from);
  EXPECT_NE(p, std::string::npos) << "missing in log after " << from << ": " << text;
  // The result is where the match starts, so searching for the same text from there finds the same
  // line again.
  return p == std::string::npos ? from : p;
}

}  // namespace dbtest
