#pragma once
// A stand-in for the real-name service operator, on loopback only: the three
// POST endpoints and the server-time GET, with answers chosen by options, so
// every path of the game's check can be tried without the real service.
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace realnamefake {

struct FakeRealNameOptions {
  int Age = 30;                  // the age the status query reports
  std::string Auth = "ok";       // identity check: ok | busy | wrong | empty | garbage | error
  std::string Status = "ok";     // status query: ok | empty | garbage | error
  std::string Holiday = "legal";  // holiday check: legal | illegal | empty | garbage | error
  // Server time: now | empty | garbage | error | a count of milliseconds |
  // "YYYY-MM-DD HH:MM" in the machine's local time zone.
  std::string Time = "now";
  double SlowSeconds = 0;        // every answer waits this long first
};

// Parses the tool's flags into options; false with the reason on a bad flag.
bool ParseFakeOptions(const std::vector<std::string>& args, FakeRealNameOptions& out, std::string& host, int& port,
                      std::string& error);

struct FakeRequest {
  std::string Method;
  std::string Path;
  std::string ContentType;
  std::string Body;
};

class FakeRealNameService {
 public:
  explicit FakeRealNameService(FakeRealNameOptions options = {});
  ~FakeRealNameService();
  FakeRealNameService(const FakeRealNameService&) = delete;
  FakeRealNameService& operator=(const FakeRealNameService&) = delete;

  // Binds host (127.0.0.1 or ::1 only) on port (0: any free one) and serves
  // on a thread of its own; false when the host is not loopback or the
  // port cannot be bound.
  bool Start(const std::string& host = "127.0.0.1", int port = 0);
  void Stop();
  int Port() const { return _port; }
  std::string BaseUrl() const;

  void SetOptions(const FakeRealNameOptions& options);
  std::vector<FakeRequest> Requests() const;
  int RequestCount(const std::string& path) const;
  void ClearRequests();

 private:
  std::string Answer(const FakeRequest& r, int& status);

  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  std::string _host;
  int _port = 0;
  mutable std::mutex _mutex;
  FakeRealNameOptions _options;
  std::vector<FakeRequest> _requests;
};

}  // namespace realnamefake
