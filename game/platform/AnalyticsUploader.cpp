/*
 * Queues event lines in an outbox file and posts them in batches from a worker thread. Enqueue
 * appends and raises _size; the worker posts the bytes between _sent and _size and moves _sent
 * forward when they are accepted. The mutex guards both counts and is released during the POST, so
 * a slow collector does not hold up Enqueue. After construction only the worker changes _sent.
 */
#include "game/platform/AnalyticsUploader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace game {
namespace fs = std::filesystem;

AnalyticsUploader::AnalyticsUploader(std::string dir, std::string url, PostHandler post,
                                     std::chrono::milliseconds minBackoff, std::chrono::milliseconds maxBackoff)
    : _outbox(dir + "/" + C_OutboxName),
      _sentPath(dir + "/" + C_SentName),
      _url(std::move(url)),
      _post(std::move(post)),
      _minBackoff(minBackoff),
      _maxBackoff(maxBackoff) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  _size = static_cast<int64_t>(fs::file_size(_outbox, ec));
  if (ec) _size = 0;
  std::ifstream in(_sentPath);
  long long sent = 0;
  if (in >> sent) _sent = sent;
  // A count past the end means the outbox was emptied after everything
  // in it was accepted, and the process stopped before the count was reset.
  if (_sent < 0 || _sent > _size) _sent = 0;
  // Started last, because Loop uses the counts and paths set up above.
  _thread = std::thread([this] { Loop(); });
}

AnalyticsUploader::~AnalyticsUploader() {
  {
    // Setting the flag under the mutex keeps the worker from missing the wake-up between testing
    // its condition and going to sleep.
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  _thread.join();
}

void AnalyticsUploader::Enqueue(const std::string& line) {
  std::lock_guard lock(_mutex);
  std::FILE* f = std::fopen(_outbox.c_str(), "ab");
  if (!f) {
    eng::Log::Error("analytics: cannot write the outbox");
    return;
  }
  size_t n = std::fwrite(line.data(), 1, line.size(), f);
  std::fclose(f);
  // Counts the bytes really written, so a short write does not push _size past the end of the
  // file.
  _size += static_cast<int64_t>(n);
  _wake.notify_all();
}

int64_t AnalyticsUploader::PendingBytes() {
  std::lock_guard lock(_mutex);
  return _size - _sent;
}

int AnalyticsUploader::AcceptedBatches() {
  std::lock_guard lock(_mutex);
  return _accepted;
}

void AnalyticsUploader::SaveSent(int64_t sent) {
  // Written aside and renamed, so a stop during the write leaves the previous count file whole.
  std::string tmp = _sentPath + ".tmp";
  if (std::FILE* f = std::fopen(tmp.c_str(), "wb")) {
    std::fprintf(f, "%lld\n", static_cast<long long>(sent));
    std::fflush(f);
    std::fclose(f);
    std::error_code ec;
    fs::rename(tmp, _sentPath, ec);
  }
}

bool AnalyticsUploader::SendOneBatch() {
  int64_t from, to;
  {
    std::lock_guard lock(_mutex);
    from = _sent;
    to = _size;
  }
  std::ifstream in(_outbox, std::ios::binary);
  in.seekg(from);
  std::string body, line;
  int lines = 0;
  while (lines < C_BatchLines && from + static_cast<int64_t>(body.size()) < to && std::getline(in, line)) {
    // getline drops the newline, so a complete line ends before to: with from 0 and to 10, nine
    // characters plus a newline pass (9 < 10), while ten characters without one stop here.
    if (from + static_cast<int64_t>(body.size() + line.size()) >= to) break;  // not ended yet
    body += line;
    body += '\n';
    ++lines;
  }
  if (body.empty()) return true;
  int status = _post(_url, body);
  if (status < 200 || status >= 300) {
    eng::Log::Error("analytics: the collector did not take a batch (HTTP " + std::to_string(status) + ")");
    return false;
  }
  std::lock_guard lock(_mutex);
  _sent = from + static_cast<int64_t>(body.size());
  ++_accepted;
  // Lines queued during the POST make _size larger than _sent, and the outbox is then kept. The
  // lock stops Enqueue from appending between this test and the truncation.
  if (_sent == _size) {
    // Everything was taken: empty the outbox first, then the count, so a
    // stop in between cannot make old lines look unsent.
    std::error_code ec;
    fs::resize_file(_outbox, 0, ec);
    if (!ec) _size = _sent = 0;
  }
  SaveSent(_sent);
  return true;
}

void AnalyticsUploader::Loop() {
  auto backoff = _minBackoff;
  std::unique_lock lock(_mutex);
  while (!_stop) {
    _wake.wait(lock, [&] { return _stop || _size > _sent; });
    if (_stop) break;
    lock.unlock();
    bool ok = SendOneBatch();
    lock.lock();
    if (ok) {
      backoff = _minBackoff;
      continue;
    }
    // New lines do not cut this wait short; only stopping does. With the default limits the waits
    // run 2, 4, 8 seconds and so on up to 256, then stay at 300.
    _wake.wait_for(lock, backoff, [&] { return _stop; });
    backoff = std::min(backoff * 2, _maxBackoff);
  }
}

}  // namespace game
