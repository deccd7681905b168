#pragma once
// Two-level log (information, error) written to stderr and to a log file.
// Tests capture lines with LogCapture and assert on the fixed texts.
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

  // Opens (appends to) a log file; an empty path closes it.
  static bool SetFile(const std::string& path);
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
