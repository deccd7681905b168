#include "game/platform/AnalyticsUploader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace game {
namespace fs = std::filesystem;

namespace {
// The size of the outbox up to the end of its last whole line.
int64_t WholeLinesSize(const std::string& path, int64_t size) {
  std::ifstream in(path, std::ios::binary);
  int64_t end = size;
  char c = 0;
  while (end > 0) {
    in.seekg(end - 1);
    if (!in.get(c)) return 0;
    if (c == '\n') break;
    --end;
  }
  return end;
}
}  // namespace

AnalyticsUploader::AnalyticsUploader(std::string dir, std::string url, PostHandler post,
                                     std::chrono::milliseconds minBackoff, std::chrono::milliseconds maxBackoff,
                                     int64_t maxOutboxBytes)
    : _outbox(dir + "/" + C_OutboxName),
      _sentPath(dir + "/" + C_SentName),
      _url(std::move(url)),
      _post(std::move(post)),
      _minBackoff(minBackoff),
      _maxBackoff(maxBackoff),
      _maxOutbox(maxOutboxBytes) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  _size = static_cast<int64_t>(fs::file_size(_outbox, ec));
  if (ec) _size = 0;
  // A line cut short by a stop in the middle of a write would join the next
  // one: it goes.
  if (const int64_t whole = WholeLinesSize(_outbox, _size); whole < _size) {
    fs::resize_file(_outbox, static_cast<uintmax_t>(whole), ec);
    if (!ec) {
      eng::Log::Error("analytics: dropped an unfinished line at the end of the outbox");
      _size = whole;
      ++_dropped;
    }
  }
  std::ifstream in(_sentPath);
  long long sent = 0;
  if (in >> sent) _sent = sent;
  // A count past the end means the outbox was emptied after everything
  // in it was accepted, and the process stopped before the count was reset.
  if (_sent < 0 || _sent > _size) _sent = 0;
  {
    std::lock_guard lock(_mutex);
    MakeRoom(0);
  }
  _thread = std::thread([this] { Loop(); });
}

AnalyticsUploader::~AnalyticsUploader() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _cancel.store(true, std::memory_order_release);
  _wake.notify_all();
  _thread.join();
}

void AnalyticsUploader::Enqueue(const std::string& line) {
  const bool ended = !line.empty() && line.back() == '\n';
  const int64_t bytes = static_cast<int64_t>(line.size()) + (ended ? 0 : 1);
  std::lock_guard lock(_mutex);
  MakeRoom(bytes);
  std::FILE* f = std::fopen(_outbox.c_str(), "ab");
  if (!f) {
    eng::Log::Error("analytics: cannot write the outbox");
    return;
  }
  size_t n = std::fwrite(line.data(), 1, line.size(), f);
  if (!ended && n == line.size()) n += std::fwrite("\n", 1, 1, f);
  std::fclose(f);
  _size += static_cast<int64_t>(n);
  _wake.notify_all();
}

void AnalyticsUploader::MakeRoom(int64_t incoming) {
  if (_size + incoming <= _maxOutbox) return;
  const int64_t target = _maxOutbox / 4 * 3;
  std::ifstream in(_outbox, std::ios::binary);
  in.seekg(_sent);
  int64_t from = _sent;  // the first byte kept
  int64_t dropped = 0;
  for (std::string line; _size - from + incoming > target && std::getline(in, line);) {
    from += static_cast<int64_t>(line.size()) + 1;
    ++dropped;
  }
  from = std::min(from, _size);
  std::string rest;
  if (from < _size) {
    in.clear();
    in.seekg(from);
    rest.resize(static_cast<size_t>(_size - from));
    in.read(rest.data(), static_cast<std::streamsize>(rest.size()));
    rest.resize(static_cast<size_t>(in.gcount()));
  }
  in.close();
  // The kept lines go to a new file that replaces the outbox whole, so a
  // stop in between leaves either the old outbox or the new one.
  const std::string tmp = _outbox + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return;
  const bool written = std::fwrite(rest.data(), 1, rest.size(), f) == rest.size();
  std::fclose(f);
  std::error_code ec;
  if (written) fs::rename(tmp, _outbox, ec);
  if (!written || ec) {
    fs::remove(tmp, ec);
    return;
  }
  _cut += from;
  _size = static_cast<int64_t>(rest.size());
  _sent = 0;
  SaveSent(0);
  _dropped += dropped;
  eng::Log::Error("analytics: the outbox is over " + std::to_string(_maxOutbox) + " bytes; dropped the " +
                    std::to_string(dropped) + " oldest unsent lines (" + std::to_string(_dropped) + " in all)");
}

int64_t AnalyticsUploader::PendingBytes() {
  std::lock_guard lock(_mutex);
  return _size - _sent;
}

int AnalyticsUploader::AcceptedBatches() {
  std::lock_guard lock(_mutex);
  return _accepted;
}

int64_t AnalyticsUploader::DroppedLines() {
  std::lock_guard lock(_mutex);
  return _dropped;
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

AnalyticsUploader::BatchResult AnalyticsUploader::SendOneBatch() {
  int64_t from, to, cutBefore;
  {
    std::lock_guard lock(_mutex);
    from = _sent;
    to = _size;
    cutBefore = _cut;
  }
  std::ifstream in(_outbox, std::ios::binary);
  in.seekg(from);
  std::string body, line;
  int64_t taken = 0;  // bytes of whole lines read, blank ones included
  int lines = 0;
  while (lines < C_BatchLines && from + taken < to && std::getline(in, line)) {
    if (from + taken + static_cast<int64_t>(line.size()) >= to) break;  // not ended yet
    taken += static_cast<int64_t>(line.size()) + 1;
    if (line.empty()) continue;
    body += line;
    body += '\n';
    ++lines;
  }
  if (taken == 0) return BatchResult::NothingComplete;
  if (!body.empty()) {
    int status = _post(_url, body, _cancel);
    if (status < 200 || status >= 300) {
      if (!_cancel.load(std::memory_order_acquire))
        eng::Log::Error("analytics: the collector did not take a batch (HTTP " + std::to_string(status) + ")");
      return BatchResult::Refused;
    }
  }
  std::lock_guard lock(_mutex);
  // The outbox may have been cut at its front while the batch was away.
  _sent = std::max<int64_t>(0, from + taken - (_cut - cutBefore));
  if (!body.empty()) ++_accepted;
  if (_sent == _size) {
    // Everything was taken: empty the outbox first, then the count, so a
    // stop in between cannot make old lines look unsent.
    std::error_code ec;
    fs::resize_file(_outbox, 0, ec);
    if (!ec) {
      _cut += _size;
      _size = _sent = 0;
    }
  }
  SaveSent(_sent);
  return BatchResult::Accepted;
}

void AnalyticsUploader::Loop() {
  auto backoff = _minBackoff;
  std::unique_lock lock(_mutex);
  while (!_stop) {
    _wake.wait(lock, [&] { return _stop || _size > _sent; });
    if (_stop) break;
    const int64_t sizeBefore = _size;
    lock.unlock();
    const BatchResult result = SendOneBatch();
    lock.lock();
    if (result == BatchResult::Accepted) {
      backoff = _minBackoff;
    } else if (result == BatchResult::NothingComplete) {
      // Only part of a line is there: wait for more bytes, not a spin.
      _wake.wait(lock, [&] { return _stop || _size != sizeBefore; });
    } else {
      _wake.wait_for(lock, backoff, [&] { return _stop; });
      backoff = std::min(backoff * 2, _maxBackoff);
    }
  }
}

}  // namespace game
