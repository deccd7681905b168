/*
 * Turns each event into one JSON line, appends it to a size-limited local file and hands the same
 * line to an attached uploader. All calls share one SinkState without a lock, so they belong on
 * the main thread. The file is opened lazily: Append calls EnsureOpen, rotates if the line would
 * not fit, then writes. Open and Close may come at any point, since the next Append opens the file
 * again.
 */
#include "game/platform/AnalyticsSink.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/platform/AnalyticsUploader.h"

namespace game {
namespace fs = std::filesystem;
namespace {

// The open file and its size; main thread only.
struct SinkState {
  std::string Dir;
  std::FILE* File = nullptr;
  int64_t Size = 0;
  int64_t MaxBytes = AnalyticsSink::C_MaxBytes;
  AnalyticsUploader* Uploader = nullptr;
  bool ReportedError = false;
};
SinkState& S() {
  static SinkState s;
  return s;
}

std::string Rotated(const std::string& dir, int n) { return dir + "/analytics." + std::to_string(n) + ".jsonl"; }

bool EnsureOpen() {
  auto& s = S();
  if (s.File) return true;
  if (s.Dir.empty()) s.Dir = eng::Application::PersistentDataPath();
  std::error_code ec;
  fs::create_directories(s.Dir, ec);
  s.File = std::fopen(AnalyticsSink::FilePath().c_str(), "ab");
  if (!s.File) {
    // Reported once per run; otherwise each later event would log the same failure.
    if (!s.ReportedError) eng::Log::Error("analytics: cannot open " + AnalyticsSink::FilePath());
    s.ReportedError = true;
    return false;
  }
  // Append mode continues a file from an earlier run, so its bytes must count towards the limit.
  s.Size = static_cast<int64_t>(fs::file_size(AnalyticsSink::FilePath(), ec));
  if (ec) s.Size = 0;
  return true;
}

void Rotate() {
  auto& s = S();
  std::fclose(s.File);
  s.File = nullptr;
  std::error_code ec;
  fs::remove(Rotated(s.Dir, AnalyticsSink::C_KeptFiles), ec);
  // Highest number first, so no rename lands on a file still to be moved: with three kept, 2
  // becomes 3, then 1 becomes 2, and the current file becomes 1. Gaps in the series only set ec.
  for (int i = AnalyticsSink::C_KeptFiles - 1; i >= 1; --i) fs::rename(Rotated(s.Dir, i), Rotated(s.Dir, i + 1), ec);
  fs::rename(AnalyticsSink::FilePath(), Rotated(s.Dir, 1), ec);
}

}  // namespace

void AnalyticsSink::Open(const std::string& dir) {
  Close();
  S().Dir = dir;
}

void AnalyticsSink::Close() {
  auto& s = S();
  if (s.File) std::fclose(s.File);
  s.File = nullptr;
  s.Size = 0;
}

std::string AnalyticsSink::FilePath() {
  const std::string& dir = S().Dir.empty() ? eng::Application::PersistentDataPath() : S().Dir;
  return dir + "/" + C_FileName;
}

std::string AnalyticsSink::Line(const std::string& name, const GAAttrs& attrs, int64_t timeMs) {
  eng::OrderedJson a = eng::OrderedJson::object();
  for (auto& [k, v] : attrs) a[k] = v;
  eng::OrderedJson j;
  j["event"] = name;
  j["attrs"] = std::move(a);
  j["time"] = timeMs;
  // Replace bad UTF-8 instead of throwing: an odd attribute must not cost the event.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AnalyticsSink::Append(const std::string& name, const GAAttrs& attrs) {
  int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  std::string line = Line(name, attrs, ms) + "\n";
  auto& s = S();
  if (EnsureOpen()) {
    // With a limit of 1048576 and 1048500 bytes in the file, a 76-byte line still fits and a
    // 77-byte line rotates. An empty file is never rotated, so a line longer than the limit is
    // written whole.
    if (s.Size > 0 && s.Size + static_cast<int64_t>(line.size()) > s.MaxBytes) {
      Rotate();
      EnsureOpen();
    }
    // Checked again because Rotate closed the file and reopening it may have failed.
    if (s.File && std::fwrite(line.data(), 1, line.size(), s.File) == line.size()) {
      std::fflush(s.File);
      s.Size += static_cast<int64_t>(line.size());
    }
  }
  // Outside the file branch, so the uploader gets the line even when the local file cannot be
  // written.
  if (s.Uploader) s.Uploader->Enqueue(line);
}

void AnalyticsSink::SetMaxBytesForTest(int64_t bytes) { S().MaxBytes = bytes; }
// The sink keeps a bare pointer and never deletes it; pass null before the uploader is destroyed.
void AnalyticsSink::SetUploader(AnalyticsUploader* uploader) { S().Uploader = uploader; }

}  // namespace game
