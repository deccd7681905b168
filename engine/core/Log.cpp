/*
 * Sends each log line to stderr, to a size-limited file and to registered sinks. Write does the
 * first two under one mutex, rotating the file beforehand if the line would not fit, then calls a
 * copy of the sink list with the mutex released. LogCapture is such a sink: it registers on
 * construction, gathers lines under its own mutex, and undoes its registration and echo change on
 * destruction.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <map>

namespace eng {
namespace {

// Log state: the file, the echo switch and the capture sinks. Any thread may
// log (the network workers do), so it is guarded by one mutex.
struct LogState {
  std::mutex Mutex;
  FILE* File = nullptr;
  std::string Path;
  int64_t Size = 0;
  int64_t MaxBytes = Log::C_MaxFileBytes;
  bool Echo = true;
  int NextSink = 1;
  std::map<int, Log::SinkHandler> Sinks;
};

LogState& TheLog() {
  // Built on first use, so code that logs during static initialization finds the state ready.
  static LogState s;
  return s;
}

// Moves the full file to .1 (and the older ones up) and opens a new one;
// called with the mutex held.
void Rotate(LogState& s) {
  std::fclose(s.File);
  std::error_code ec;
  // Goes from the oldest down so no rename lands on a file still needed: with three kept, .3 goes,
  // .2 becomes .3, then .1 becomes .2. Errors land in ec and are ignored, as the numbered files
  // may not exist yet.
  std::filesystem::remove(Log::RotatedPath(s.Path, Log::C_KeptFiles), ec);
  for (int i = Log::C_KeptFiles - 1; i >= 1; --i)
    std::filesystem::rename(Log::RotatedPath(s.Path, i), Log::RotatedPath(s.Path, i + 1), ec);
  std::filesystem::rename(s.Path, Log::RotatedPath(s.Path, 1), ec);
  s.File = std::fopen(s.Path.c_str(), "a");
  s.Size = 0;
}

}  // namespace

std::string Log::RotatedPath(const std::string& path, int n) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  const std::string num = "." + std::to_string(n);
  // A dot starts an extension only inside the file name and not at its beginning: "logs.d/game"
  // gives "logs.d/game.1", and "dir/.log" gives "dir/.log.1".
  if (dot == std::string::npos || dot == 0 || (slash != std::string::npos && dot <= slash + 1)) return path + num;
  return path.substr(0, dot) + num + path.substr(dot);
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = TheLog();
  std::map<int, SinkHandler> sinks;
  {
    std::lock_guard lock(s.Mutex);
    const char* tag = level == LogLevel::Error ? "[E] " : "[I] ";
    if (s.Echo) {
      std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
    if (s.File) {
      const int64_t bytes = static_cast<int64_t>(text.size()) + 5;  // tag and line end
      // An empty file is not rotated, so a line longer than the limit is still written whole.
      if (s.Size > 0 && s.Size + bytes > s.MaxBytes) Rotate(s);
    }
    // Tested again because Rotate leaves File null when reopening fails.
    if (s.File) {
      std::fprintf(s.File, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
      std::fflush(s.File);
      s.Size += static_cast<int64_t>(text.size()) + 5;
    }
    // The copy lets a sink log or change the sinks itself; the mutex is not recursive, so calling
    // sinks under it could deadlock.
    sinks = s.Sinks;
  }
  LogLine line{level, std::string(text)};
  for (auto& [id, sink] : sinks) sink(line);
}

bool Log::SetFile(const std::string& path, int64_t maxBytes) {
  auto& s = TheLog();
  std::lock_guard lock(s.Mutex);
  if (s.File) {
    std::fclose(s.File);
    s.File = nullptr;
  }
  s.Path = path;
  s.MaxBytes = maxBytes;
  s.Size = 0;
  if (path.empty()) return true;
  s.File = std::fopen(path.c_str(), "a");
  if (!s.File) return false;
  // Existing content counts toward the limit, since the file is appended to.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  s.Size = ec ? 0 : static_cast<int64_t>(size);
  return true;
}

void Log::SetEchoToStderr(bool echo) {
  std::lock_guard lock(TheLog().Mutex);
  TheLog().Echo = echo;
}

bool Log::EchoToStderr() {
  std::lock_guard lock(TheLog().Mutex);
  return TheLog().Echo;
}

int Log::AddSink(SinkHandler sink) {
  std::lock_guard lock(TheLog().Mutex);
  int id = TheLog().NextSink++;
  TheLog().Sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(TheLog().Mutex);
  TheLog().Sinks.erase(id);
}

LogCapture::LogCapture(bool silence) {
  // Read before silencing, so the destructor restores the earlier setting; nested captures must
  // end in reverse order.
  _prevEcho = Log::EchoToStderr();
  if (silence) Log::SetEchoToStderr(false);
  _sink = Log::AddSink([this](const LogLine& l) {
    std::lock_guard lock(_mutex);
    _lines.push_back(l);
  });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(_sink);
  Log::SetEchoToStderr(_prevEcho);
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(_mutex);
  return _lines;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::ContainsError(std::string_view text) const {
  std::lock_guard lock(_mutex);
  for (auto& l : _lines)
    if (l.Level == LogLevel::Error && l.Text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(_mutex);
  int n = 0;
  for (auto& l : _lines)
    if (l.Text.find(text) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(_mutex);
  _lines.clear();
}

}  // namespace eng
