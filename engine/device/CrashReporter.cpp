/*
 * Turns a fatal signal into a text report on disk and, at a later launch, logs the reports left
 * behind. Install copies the folder and app id into static state before it hooks the signals,
 * since the handler must not allocate or take locks and only reads that state. The handler formats
 * with fixed buffers, adds the stack trace and raises the signal again so the process still dies.
 * AnnouncePrevious works from the folder alone and needs no Install.
 */
#include "engine/device/CrashReporter.h"

#ifndef __EMSCRIPTEN__
#include <execinfo.h>
#endif
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

// CrashState::Previous runs parallel to this list: Previous[i] is the old action of kSignals[i].
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

// Everything the handler touches is prepared before a signal can arrive.
struct CrashState {
  bool Installed = false;
  char Dir[1024] = {};
  char AppId[128] = {};
  struct sigaction Previous[sizeof kSignals / sizeof kSignals[0]] = {};
  // The kernel keeps a raw pointer to this memory, so it lives in static state rather than in
  // Install's frame.
  std::vector<char> AltStack;
};
CrashState& C() {
  static CrashState c;
  return c;
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGBUS: return "SIGBUS";
    default: return "signal";
  }
}

// Async-signal-safe text building.
struct Buf {
  char Data[1400];
  size_t Len = 0;
  void Add(const char* s) {
    while (*s && Len < sizeof Data - 1) Data[Len++] = *s++;
  }
  // Digits come out last first, so they gather in tmp and are copied backwards: -42 gives u = 42,
  // tmp "24", then "-42". Negating as unsigned keeps the lowest long long from overflowing.
  void Add(long long v) {
    char tmp[24];
    int n = 0;
    bool neg = v < 0;
    unsigned long long u = neg ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
      tmp[n++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u && n < 23);
    if (neg) Add("-");
    while (n > 0 && Len < sizeof Data - 1) Data[Len++] = tmp[--n];
  }
  const char* CStr() {
    Data[Len] = '\0';
    return Data;
  }
};

void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

void OnFatalSignal(int sig) {
  auto& c = C();
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  Buf path;
  path.Add(c.Dir);
  path.Add("/crash-");
  path.Add(static_cast<long long>(now.tv_sec));
  path.Add("-");
  path.Add(static_cast<long long>(getpid()));
  path.Add(".txt");
  int fd = open(path.CStr(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    Buf head;
    head.Add("signal: ");
    head.Add(static_cast<long long>(sig));
    head.Add(" (");
    head.Add(SignalName(sig));
    head.Add(")\ntime: ");
    head.Add(static_cast<long long>(now.tv_sec));
    head.Add("\napp: ");
    head.Add(c.AppId);
    head.Add("\nstack:\n");
    WriteAll(fd, head.Data, head.Len);
#ifndef __EMSCRIPTEN__
    void* frames[64];
    int n = backtrace(frames, 64);
    // Writes straight to the descriptor; backtrace_symbols would call malloc, whose lock the
    // crashed code may hold.
    backtrace_symbols_fd(frames, n, fd);
#endif
    close(fd);
  }
  // Let the signal end the process as it would have.
  signal(sig, SIG_DFL);
  // The signal is blocked while its handler runs, so this one stays pending and ends the process
  // when the handler returns.
  raise(sig);
}

}  // namespace

bool CrashReporter::Install(const std::string& dir, const std::string& appId) {
  auto& c = C();
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The 64 spare bytes hold the file name the handler appends. A refused folder leaves an earlier
  // installation working.
  if (ec || dir.size() >= sizeof c.Dir - 64) {
    Log::Error("crash reporter: cannot use the folder " + dir);
    return false;
  }
  // Without this, Previous would record OnFatalSignal itself and the original handlers would be
  // lost.
  if (c.Installed) Uninstall();
  std::strncpy(c.Dir, dir.c_str(), sizeof c.Dir - 1);
  std::strncpy(c.AppId, appId.c_str(), sizeof c.AppId - 1);
#ifdef __EMSCRIPTEN__
  // A trap in the browser ends as the page's error, never as a signal; the
  // folder is still where earlier reports are looked for.
  c.Installed = true;
  return true;
#else
  // backtrace loads its unwinder on first use: do that now, not in the handler.
  void* warm[2];
  backtrace(warm, 2);
  c.AltStack.assign(static_cast<size_t>(std::max<long>(SIGSTKSZ, 64 * 1024)), 0);
  stack_t ss{};
  ss.ss_sp = c.AltStack.data();
  ss.ss_size = c.AltStack.size();
  sigaltstack(&ss, nullptr);
  struct sigaction sa{};
  sa.sa_handler = OnFatalSignal;
  sigemptyset(&sa.sa_mask);
  // With SA_RESETHAND a second fault of the same kind inside the handler ends the process instead
  // of looping.
  sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &sa, &c.Previous[i]);
  c.Installed = true;
  return true;
#endif
}

void CrashReporter::Uninstall() {
  auto& c = C();
  if (!c.Installed) return;
#ifndef __EMSCRIPTEN__
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &c.Previous[i], nullptr);
#endif
  c.Installed = false;
}

bool CrashReporter::IsInstalled() { return C().Installed; }

std::vector<std::string> CrashReporter::AnnouncePrevious(const std::string& dir) {
  std::vector<std::string> found;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) {
    std::string name = e.path().filename().string();
    if (name.rfind("crash-", 0) != 0 || name.size() < 4 || name.compare(name.size() - 4, 4, ".txt") != 0) continue;
    if (name.find(".seen.") != std::string::npos) continue;
    found.push_back(name);
  }
  std::sort(found.begin(), found.end());
  // Renaming waits until the listing is complete, so the folder does not change under the
  // iterator.
  for (auto& name : found) {
    Log::Error("crash reporter: the last run crashed; report written to crashes/" + name);
    // crash-500-42.txt becomes crash-500-42.seen.txt, which the filter above skips; the answer
    // keeps the old name.
    std::string seen = name.substr(0, name.size() - 4) + ".seen.txt";
    fs::rename(fs::path(dir) / name, fs::path(dir) / seen, ec);
  }
  return found;
}

}  // namespace eng
