#pragma once
// Posts the analytics lines to a collector, in batches, off the main thread.
// Lines wait in an outbox file in the data folder until a batch is accepted
// (any 2xx); the count of bytes accepted is kept beside it, so a restart
// resumes where the last accepted batch ended: nothing is lost, nothing is
// sent twice. A refused or failed batch is retried with doubling back-off.
// The body is the lines themselves, one JSON object per line (the form
// column stores ingest over HTTP as JSON-each-row); blank lines are skipped
// and a batch is never empty. The outbox is capped: past C_MaxOutboxBytes the
// oldest unsent lines are dropped (and counted) down to three quarters of it.
// On destruction a batch in flight is cancelled, so a silent collector does
// not hold the exit.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace game {

class AnalyticsUploader {
 public:
  static constexpr const char* C_OutboxName = "analytics-outbox.jsonl";
  static constexpr const char* C_SentName = "analytics-outbox.sent";
  static constexpr int C_BatchLines = 200;
  static constexpr int64_t C_MaxOutboxBytes = 4 << 20;

  // HTTP status of one POST of body to url; 0 when nothing answered. The
  // post ends at once when cancel turns true.
  using PostHandler =
      std::function<int(const std::string& url, const std::string& body, const std::atomic<bool>& cancel)>;

  AnalyticsUploader(std::string dir, std::string url, PostHandler post,
                    std::chrono::milliseconds minBackoff = std::chrono::seconds(2),
                    std::chrono::milliseconds maxBackoff = std::chrono::minutes(5),
                    int64_t maxOutboxBytes = C_MaxOutboxBytes);
  // Cancels the batch in flight (it stays in the outbox), then stops.
  ~AnalyticsUploader();
  AnalyticsUploader(const AnalyticsUploader&) = delete;
  AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

  // One line (a missing '\n' is added); main thread.
  void Enqueue(const std::string& line);

  // Bytes waiting in the outbox, batches accepted by this uploader, and
  // lines dropped unsent to keep the outbox within its cap.
  int64_t PendingBytes();
  int AcceptedBatches();
  int64_t DroppedLines();

 private:
  enum class BatchResult { Accepted, Refused, NothingComplete };
  void Loop();
  BatchResult SendOneBatch();
  void SaveSent(int64_t sent);
  // Drops the oldest unsent lines so that the outbox plus incoming bytes fit
  // in three quarters of the cap; called with the mutex held.
  void MakeRoom(int64_t incoming);

  std::string _outbox;
  std::string _sentPath;
  std::string _url;
  PostHandler _post;
  std::chrono::milliseconds _minBackoff;
  std::chrono::milliseconds _maxBackoff;
  int64_t _maxOutbox;

  std::mutex _mutex;
  std::condition_variable _wake;
  int64_t _size = 0;  // outbox bytes
  int64_t _sent = 0;  // outbox bytes accepted
  int _accepted = 0;
  int64_t _dropped = 0;
  int64_t _cut = 0;  // bytes cut from the outbox's front so far (shifts offsets)
  bool _stop = false;
  std::atomic<bool> _cancel{false};
  std::thread _thread;
};

}  // namespace game
