#pragma once
// A cpp-httplib server on 127.0.0.1 at a free port, serving on its own thread
// while the object lives. Add the routes to Server before Start.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace dbtest {

template <class S = httplib::Server>
class LoopbackServer {
 public:
  template <class... A>
  explicit LoopbackServer(A&&... args) : Server(std::forward<A>(args)...) {}
  ~LoopbackServer() { Stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool Start() {
    Port = Server.bind_to_any_port("127.0.0.1");
    if (Port <= 0) return false;
    _thread = std::thread([this] { Server.listen_after_bind(); });
    // stop() is a no-op until the accept loop runs, so wait for it.
    for (int i = 0; i < 2000 && !Server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return Server.is_running();
  }
  void Stop() {
    Server.stop();
    if (_thread.joinable()) _thread.join();
  }
  std::string Url(const std::string& path, const std::string& scheme = "http",
                  const std::string& host = "127.0.0.1") const {
    return scheme + "://" + host + ":" + std::to_string(Port) + path;
  }

  S Server;
  int Port = 0;

 private:
  std::thread _thread;
};

}  // namespace dbtest
