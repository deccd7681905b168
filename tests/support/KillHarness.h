#pragma once
// Kills a child process with SIGKILL at random moments while it saves, for
// the tests of what a kill cannot lose. The child runs a body that saves in a
// loop and reports each value once its save returned; the parent kills it
// and learns the last value reported. What must be on disk afterwards is the
// test's to check.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace dbtest {

class KillHarness {
 public:
  // DB_KILL_ROUNDS=N in the environment overrides the number of rounds.
  KillHarness(int defaultRounds, uint32_t seed) : _rng(seed) {
    const char* v = std::getenv("DB_KILL_ROUNDS");
    _rounds = v && std::atoi(v) > 0 ? std::atoi(v) : defaultRounds;
  }

  int Rounds() const { return _rounds; }
  int Kills() const { return _kills; }

  // From the child: the value v is saved.
  static void Report(int fd, int64_t v) {
    if (write(fd, &v, sizeof v) != sizeof v) _exit(99);
  }

  // Runs body(reportFd) in a child (it must never return), kills it and
  // raises lastReported to the last value it reported. One round in four
  // kills at a random moment from the fork on (start-up and recovery); the
  // others first wait for the child's first report, so the kill lands in the
  // save loop however slow the machine is.
  testing::AssertionResult KillOneRound(int round, const std::function<void(int)>& body, int64_t& lastReported) {
    int fds[2];
    if (pipe(fds) != 0) return testing::AssertionFailure() << "no pipe";
    pid_t pid = fork();
    if (pid < 0) return testing::AssertionFailure() << "no fork";
    if (pid == 0) {
      close(fds[0]);
      body(fds[1]);
      _exit(98);
    }
    close(fds[1]);
    if (round % 4 != 0) {
      pollfd p{fds[0], POLLIN, 0};
      int64_t v = 0;
      if (poll(&p, 1, 10000) > 0 && read(fds[0], &v, sizeof v) == sizeof v) lastReported = v;
      Sleep(5000);
    } else {
      Sleep(20000);
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    int64_t v = 0;
    while (read(fds[0], &v, sizeof v) == sizeof v) lastReported = v;
    close(fds[0]);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
      return testing::AssertionFailure() << "child ended by itself with status " << WEXITSTATUS(status) << " in round "
                                         << round;
    ++_kills;
    return testing::AssertionSuccess();
  }

 private:
  void Sleep(int maxMicroseconds) {
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, maxMicroseconds)(_rng)));
  }

  int _rounds = 0;
  int _kills = 0;
  std::mt19937 _rng;
};

}  // namespace dbtest
