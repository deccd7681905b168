// A GET with a body goes out as a GET carrying that body. Checked on a bare
// socket, since the test server library does not read GET bodies.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "support/TestEnv.h"

namespace {

TEST(HttpGetBodyTest, GetSendsItsBody) {
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  const std::string body = R"({"game_id":"abcdef"})";
  std::string seen;
  std::thread server([&] {
    int c = ::accept(listener, nullptr, nullptr);
    if (c < 0) return;
    timeval tv{2, 0};
    ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char buf[1024];
    // Headers, then as much body as the request announced.
    while (seen.find("\r\n\r\n") == std::string::npos || seen.size() < seen.find("\r\n\r\n") + 4 + body.size()) {
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      seen.append(buf, static_cast<size_t>(n));
    }
    const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    (void)::send(c, reply, sizeof reply - 1, 0);
    ::close(c);
  });
  eng::HttpRequest req = eng::HttpRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/t");
  req.Body = body;
  req.TimeoutMs = 3000;
  auto res = eng::HttpClient::Send(req);
  server.join();
  ::close(listener);
  EXPECT_TRUE(res.Ok()) << res.ErrorText;
  EXPECT_EQ(seen.rfind("GET /t HTTP/1.1\r\n", 0), 0u) << seen;
  EXPECT_NE(seen.find("Content-Length: " + std::to_string(body.size())), std::string::npos) << seen;
  EXPECT_EQ(seen.substr(seen.size() - body.size()), body);
}

}  // namespace
