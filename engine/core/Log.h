#pragma once
// Two-level log (information, error) written to stderr and to a log file.
// The file rotates: a line that would take it past its size limit first moves
// it to "NAME.1.EXT" (older ones to .2, .3; the oldest goes), so a long-lived
// install keeps at most four files' worth. Tests capture lines with
// LogCapture and assert on the fixed texts.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel Level;
  std::string Text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  static constexpr int64_t C_MaxFileBytes = 1 << 20;
  static constexpr int C_KeptFiles = 3;

  // Opens (appends to) a log file that rotates at maxBytes; an empty path
  // closes it.
  static bool SetFile(const std::string& path, int64_t maxBytes = C_MaxFileBytes);
  // "dir/duckbrawl.log" with n = 1: "dir/duckbrawl.1.log".
  static std::string RotatedPath(const std::string& path, int n);
  static void SetEchoToStderr(bool echo);
  static bool EchoToStderr();

  using SinkHandler = std::function<void(const LogLine&)>;
  static int AddSink(SinkHandler sink);
  static void RemoveSink(int id);
};

// Collects every line logged while it lives.
class LogCapture {
 public:
  explicit LogCapture(bool silence = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  bool Contains(std::string_view text) const;
  bool ContainsError(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear();

 private:
  mutable std::mutex _mutex;
  std::vector<LogLine> _lines;
  int _sink = 0;
  bool _prevEcho = true;
};

}  // namespace eng
