#include "game/compliance/IdentityMemory.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TestEnv.h"

namespace {

namespace fs = std::filesystem;
using game::IdentityMemory;

struct CrashResult {
  bool Dumped = false;  // the kernel reports a core dump
  std::string Core;     // the core file's bytes, empty when none was written
};

// Aborts a child that holds identity in its heap (and, when hold is set, has
// called IdentityMemory::Hold first), with core files allowed, in dir.
CrashResult CrashHolding(const std::string& dir, const std::string& identity, bool hold) {
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);  // as a fresh launch: an earlier test may have held an identity
    rlimit limit{};
    getrlimit(RLIMIT_CORE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_CORE, &limit);
    if (chdir(dir.c_str()) != 0) _exit(3);
    if (hold) IdentityMemory::Hold();
    auto* copy = new std::string(identity);  // on the heap, as the form and the request hold it
    (void)copy->size();
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
  }
  int status = 0;
  waitpid(pid, &status, 0);
  CrashResult r;
  r.Dumped = WIFSIGNALED(status) && WCOREDUMP(status);
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().rfind("core", 0) != 0) continue;
    std::ifstream in(e.path(), std::ios::binary);
    r.Core.assign(std::istreambuf_iterator<char>(in), {});
    fs::remove(e.path());
  }
  return r;
}

TEST(IdentityMemoryTest, ACrashWhileAnIdentityIsHeldLeavesNoCoreWithIt) {
  // Made at run time, so that only the process's memory can hold it.
  std::string name = "哨兵";
  std::string card = "SENTINEL";
  for (int i = 0; i < 10; ++i) card += static_cast<char>('0' + (i * 7) % 10);
  const std::string identity = name + "," + card;

  // Without the hold the machine does write the identity into a core file;
  // where it writes none at all there is nothing to show.
  const CrashResult control = CrashHolding(dbtest::TempDir("core-control"), identity, false);
  if (control.Core.empty()) GTEST_SKIP() << "this machine writes no core file into the working folder";
  ASSERT_NE(control.Core.find(card), std::string::npos);

  const CrashResult held = CrashHolding(dbtest::TempDir("core-held"), identity, true);
  EXPECT_FALSE(held.Dumped);
  EXPECT_EQ(held.Core.find(card), std::string::npos);
  EXPECT_EQ(held.Core.find(name), std::string::npos);
  EXPECT_TRUE(held.Core.empty());
}

TEST(IdentityMemoryTest, WipeClearsTheWholeBuffer) {
  std::string text = "SENTINEL0123456789-SENTINEL0123456789";
  text = "short";  // the longer value's bytes still lie behind it
  const char* buffer = text.data();
  const size_t capacity = text.capacity();
  IdentityMemory::Wipe(text);
  EXPECT_TRUE(text.empty());
  ASSERT_EQ(text.data(), buffer);  // the same buffer, now all zero
  EXPECT_EQ(std::string(buffer, capacity), std::string(capacity, '\0'));
}

}  // namespace
