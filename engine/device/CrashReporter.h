#pragma once
// Writes a report when the process dies of a fatal signal (segmentation
// fault, abort, bad arithmetic, illegal instruction, bus error): the
// signal, the time, the reporter's app id and a stack trace, as
// "crash-SECONDS-PID.txt" in the reports folder. The handler uses only
// async-signal-safe calls, on its own stack (a stack overflow still reports).
// At the next launch AnnouncePrevious logs each new report once.
#include <string>
#include <vector>

namespace eng {

class CrashReporter {
 public:
  static bool Install(const std::string& dir, const std::string& appId);
  static void Uninstall();
  static bool IsInstalled();

  // Logs every report in dir not announced before and marks it announced
  // (renamed to "crash-....seen.txt"); answers the reports' file names.
  static std::vector<std::string> AnnouncePrevious(const std::string& dir);
};

}  // namespace eng
