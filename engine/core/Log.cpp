/*
 * Sends each line to stderr, an optional file and the registered sinks. The shared state sits in
 * one LogState reached through TheLog(); its mutex is held while the state is read or changed but
 * released before sinks run. LogCapture is itself a sink: it registers on construction, keeps
 * lines under its own mutex, and unregisters on destruction.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace eng {
namespace {

// Log state: the file, the echo switch and the capture sinks. Any thread may
// log (the network workers do), so it is guarded by one mutex.
struct LogState {
  std::mutex Mutex;
  FILE* File = nullptr;
  bool Echo = true;
  int NextSink = 1;
  std::map<int, Log::SinkHandler> Sinks;
};

// Built on first use, so code running during static initialisation can log too.
LogState& TheLog() {
  static LogState s;
  return s;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = TheLog();
  std::map<int, SinkHandler> sinks;
  {
    std::lock_guard lock(s.Mutex);
    const char* tag = level == LogLevel::Error ? "[E] " : "[I] ";
    if (s.Echo) {
      // The explicit length is needed because a string_view need not end in a null character.
      std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
    if (s.File) {
      std::fprintf(s.File, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
      std::fflush(s.File);
    }
    // Sinks run from a copy after unlocking, so a sink may itself log or remove a sink without
    // locking the non-recursive mutex twice.
    sinks = s.Sinks;
  }
  LogLine line{level, std::string(text)};
  for (auto& [id, sink] : sinks) sink(line);
}

bool Log::SetFile(const std::string& path) {
  auto& s = TheLog();
  std::lock_guard lock(s.Mutex);
  // The old file is closed first, so if fopen fails no file is being written at all.
  if (s.File) {
    std::fclose(s.File);
    s.File = nullptr;
  }
  if (path.empty()) return true;
  s.File = std::fopen(path.c_str(), "a");
  return s.File != nullptr;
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
  // Saved before silencing; nested captures must end in reverse order to restore the right echo
  // setting.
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

// Counts matching lines, not occurrences within a line; an empty text matches every line.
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
