#pragma once
// Our analytics SDK's store: every event is one JSON line
//   {"event":NAME,"attrs":{...in order...},"time":UNIX_MS}
// appended to "analytics.jsonl" in the data folder. At C_MaxBytes the file
// moves to "analytics.1.jsonl" (older ones to .2, .3; the oldest goes).
// When an uploader is attached the same lines go to its outbox as well.
#include <cstdint>
#include <string>

#include "game/platform/GABridge.h"

namespace game {

class AnalyticsUploader;

class AnalyticsSink {
 public:
  static constexpr const char* C_FileName = "analytics.jsonl";
  static constexpr int64_t C_MaxBytes = 1 << 20;
  static constexpr int C_KeptFiles = 3;

  // Where the file goes (default: the data folder at the first event).
  static void Open(const std::string& dir);
  static void Close();
  static std::string FilePath();

  static void Append(const std::string& name, const GAAttrs& attrs);
  static std::string Line(const std::string& name, const GAAttrs& attrs, int64_t timeMs);

  static void SetMaxBytesForTest(int64_t bytes);
  // Lines also go to this uploader's outbox (null: none).
  static void SetUploader(AnalyticsUploader* uploader);
};

}  // namespace game
