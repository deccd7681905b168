#pragma once
// Posts the analytics lines to a collector, in batches, off the main thread.
// Lines wait in an outbox file in the data folder until a batch is accepted
// (any 2xx); the count of bytes accepted is kept beside it, so a restart
// resumes where the last accepted batch ended: nothing is lost, nothing is
// sent twice. A refused or failed batch is retried with doubling back-off.
// The body is the lines themselves, one JSON object per line (the form
// column stores ingest over HTTP as JSON-each-row).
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

  // HTTP status of one POST of body to url; 0 when nothing answered.
  using PostHandler = std::function<int(const std::string& url, const std::string& body)>;

  AnalyticsUploader(std::string dir, std::string url, PostHandler post,
                    std::chrono::milliseconds minBackoff = std::chrono::seconds(2),
                    std::chrono::milliseconds maxBackoff = std::chrono::minutes(5));
  // Lets the batch in flight finish, then stops.
  ~AnalyticsUploader();
  AnalyticsUploader(const AnalyticsUploader&) = delete;
  AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

  // One line ending in '\n'; main thread.
  void Enqueue(const std::string& line);

  // Bytes waiting in the outbox, and batches accepted by this uploader.
  int64_t PendingBytes();
  int AcceptedBatches();

 private:
  void Loop();
  bool SendOneBatch();  // false: the collector did not accept it
  void SaveSent(int64_t sent);

  std::string _outbox;
  std::string _sentPath;
  std::string _url;
  PostHandler _post;
  std::chrono::milliseconds _minBackoff;
  std::chrono::milliseconds _maxBackoff;

  std::mutex _mutex;
  std::condition_variable _wake;
  int64_t _size = 0;  // outbox bytes
  int64_t _sent = 0;  // outbox bytes accepted
  int _accepted = 0;
  bool _stop = false;
  std::thread _thread;
};

}  // namespace game
