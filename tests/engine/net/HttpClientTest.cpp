/*
 * Sends real requests to a loopback server and checks what HttpClient reports for answers, limits,
 * time-outs, cancelling and refused requests. The fixture registers the routes, starts the server
 * for each test, and lets a waiting handler go before it stops the server. Blocking sends return
 * their result directly, while the last two tests check which thread runs a completion and when.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/LoopbackServer.h"
#include "support/TestEnv.h"

namespace {

using eng::HttpClient;
using eng::HttpError;
using eng::HttpRequest;

class HttpClientTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& s = server.Server;
    // Returns the request's headers as response headers, so a test can see what was sent by
    // looking at the answer.
    s.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Seen-Agent", req.get_header_value("User-Agent"));
      res.set_header("X-Seen-Cookie", req.get_header_value("Cookie"));
      res.set_header("X-Seen-Token", req.get_header_value("X-Token"));
      res.set_content("  hello  ", "text/plain");
    });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 201;
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(5000, 'x'), "text/plain"); });
    // Sends the same 5000 bytes as /big, in five parts of 1000, but without announcing a length
    // first.
    s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        std::string part(1000, 'y');
        for (int i = 0; i < 5; ++i) sink.write(part.data(), part.size());
        sink.done();
        return true;
      });
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(slowMutex);
      // Waits until TearDown raises releaseSlow, or 5 s at most. The predicate covers spurious
      // wake-ups and a release that came before the wait began.
      slowCv.wait_for(lock, std::chrono::seconds(5), [this] { return releaseSlow; });
      res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.Start());
  }
  // The order matters: a /slow handler is let go first, so it does not hold up the stop for the
  // rest of its 5 s, and the client is idle before the server goes away.
  void TearDown() override {
    {
      // The flag changes under the mutex, so a handler cannot check it, miss the notify and then
      // go to sleep.
      std::lock_guard lock(slowMutex);
      releaseSlow = true;
    }
    slowCv.notify_all();
    HttpClient::WaitIdle();
    server.Stop();
    EngineTest::TearDown();
  }

  // Members are destroyed in reverse order, so the mutex and condition variable go before the
  // server; no handler may still be using them by then.
  dbtest::LoopbackServer<> server;
  std::mutex slowMutex;
  std::condition_variable slowCv;
  bool releaseSlow = false;
};

TEST_F(HttpClientTest, GetSendsUserAgentCookiesAndHeaders) {
  HttpRequest req = HttpRequest::Get(server.Url("/echo"));
  req.UserAgent = "DuckTest/1.0";
  req.Cookies = "a=1; b=2";
  req.Headers.emplace_back("X-Token", "t0k");
  auto r = HttpClient::Send(req);
  ASSERT_TRUE(r.Ok()) << r.ErrorText;
  EXPECT_EQ(r.Status, 200);
  EXPECT_EQ(r.Body, "  hello  ");  // the body as sent; trimming is the caller's business
  // Asked for in lower case although the server set X-Seen-Agent: header lookup ignores case.
  EXPECT_EQ(r.Header("x-seen-agent"), "DuckTest/1.0");
  EXPECT_EQ(r.Header("X-Seen-Cookie"), "a=1; b=2");
  EXPECT_EQ(r.Header("X-Seen-Token"), "t0k");
}

TEST_F(HttpClientTest, PostJsonSendsBodyAndContentType) {
  auto r = HttpClient::Send(HttpRequest::PostJson(server.Url("/echo"), R"({"k":"值"})"));
  ASSERT_EQ(r.Error, HttpError::None) << r.ErrorText;
  EXPECT_EQ(r.Status, 201);
  EXPECT_TRUE(r.Ok());
  // The handler joins the content type and the body with a bar, so one comparison checks both,
  // including that the non-ASCII value arrives unchanged.
  EXPECT_EQ(r.Body, R"(application/json; charset=utf-8|{"k":"值"})");
}

TEST_F(HttpClientTest, Http10AndNonSuccessStatus) {
  HttpRequest req = HttpRequest::Get(server.Url("/missing"));
  req.Http10 = true;
  auto r = HttpClient::Send(req);
  // A 404 is still a complete answer, so Error stays None and it is the status that makes Ok
  // false.
  EXPECT_EQ(r.Error, HttpError::None);
  EXPECT_EQ(r.Status, 404);
  EXPECT_FALSE(r.Ok());
}

TEST_F(HttpClientTest, BodyOverTheLimitIsRefusedWithOrWithoutLength) {
  for (const char* path : {"/big", "/big-chunked"}) {
    HttpRequest req = HttpRequest::Get(server.Url(path));
    // 4096 is less than the 5000 bytes sent. The length of /big is known from its headers, while
    // /big-chunked can only be found too large by counting what arrives.
    req.MaxBodyBytes = 4096;
    auto r = HttpClient::Send(req);
    EXPECT_EQ(r.Error, HttpError::BodyTooLarge) << path << ": " << r.ErrorText;
    EXPECT_TRUE(r.Body.empty()) << path;
    // A body exactly as long as the limit is accepted.
    req.MaxBodyBytes = 5000;
    EXPECT_EQ(HttpClient::Send(req).Body.size(), 5000u) << path;
  }
}

TEST_F(HttpClientTest, SlowServerTimesOut) {
  HttpRequest req = HttpRequest::Get(server.Url("/slow"));
  req.TimeoutMs = 200;
  auto r = HttpClient::Send(req);
  EXPECT_EQ(r.Error, HttpError::Timeout) << r.ErrorText;
  EXPECT_FALSE(r.Ok());
}

TEST_F(HttpClientTest, RaisingTheCancelFlagEndsARequestBeforeItsTimeOut) {
  std::atomic<bool> cancel{false};
  HttpRequest req = HttpRequest::Get(server.Url("/slow"));  // answers after 5 s
  req.TimeoutMs = 4000;
  // The request holds a pointer to the flag, so the flag must outlive the Send that watches it.
  req.Cancel = &cancel;
  // Send blocks this thread, so another one has to raise the flag.
  std::thread raise([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    cancel = true;
  });
  auto r = HttpClient::Send(req);
  // Joined before the flag is lowered again below, or a late raise could cancel the second
  // request.
  raise.join();
  EXPECT_EQ(r.Error, HttpError::Cancelled) << r.ErrorText;  // not Timeout: it did not wait that long
  EXPECT_FALSE(r.Ok());
  // A flag that stays down changes nothing.
  cancel = false;
  req = HttpRequest::Get(server.Url("/echo"));
  req.Cancel = &cancel;
  r = HttpClient::Send(req);
  EXPECT_TRUE(r.Ok()) << r.ErrorText;
  EXPECT_EQ(r.Body, "  hello  ");
}

TEST_F(HttpClientTest, ClosedPortFailsToConnect) {
  // The port is read while the server runs, then the server stops, leaving an address where
  // nothing should answer.
  int port = server.Port;
  server.Stop();
  auto r = HttpClient::Send(HttpRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/echo"));
  EXPECT_EQ(r.Error, HttpError::Connect) << r.ErrorText;
}

TEST_F(HttpClientTest, UnsafeOrMalformedRequestsAreRefusedBeforeSending) {
  struct Case {
    const char* Url;
    const char* Method;
    std::pair<std::string, std::string> Header;
    HttpError Expected;
  };
  // Plain http is accepted for loopback hosts only. The scheme is matched in any letter case, and
  // a name that merely begins like a loopback address, such as 127.0.0.2.example.com, does not
  // count as one.
  const Case cases[] = {
      {"http://10.1.2.3/v1/now", "GET", {}, HttpError::InsecureUrl},
      {"http://time.example.com/v1/now", "GET", {}, HttpError::InsecureUrl},
      {"HTTP://127.0.0.2.example.com/", "GET", {}, HttpError::InsecureUrl},
      {"ftp://127.0.0.1/file", "GET", {}, HttpError::InvalidRequest},
      {"file:///etc/passwd", "GET", {}, HttpError::InvalidRequest},
      {"not a url", "GET", {}, HttpError::InvalidRequest},
      {"http://127.0.0.1/", "DELETE", {}, HttpError::InvalidRequest},
      {"http://127.0.0.1/", "GET", {"X-A", "1\r\nX-Injected: 2"}, HttpError::InvalidRequest},
      {"http://127.0.0.1/", "GET", {"Bad:Name", "1"}, HttpError::InvalidRequest},
      {"http://127.0.0.1/\r\nHost: x", "GET", {}, HttpError::InvalidRequest},
      {"http://localhost/", "GET", {}, HttpError::None},
      {"http://[::1]:9/", "GET", {}, HttpError::None},
      {"https://time.example.com/v1/now", "GET", {}, HttpError::None},
  };
  for (const auto& c : cases) {
    HttpRequest req = HttpRequest::Get(c.Url);
    req.Method = c.Method;
    if (!c.Header.first.empty()) req.Headers.push_back(c.Header);
    std::string why;
    EXPECT_EQ(HttpClient::Check(req, &why), c.Expected) << c.Url << " " << why;
    // Only refused requests go on to Send, so the accepted ones never leave the test; Send must
    // give the same error as Check, with a text.
    if (c.Expected != HttpError::None) {
      auto r = HttpClient::Send(req);
      EXPECT_EQ(r.Error, c.Expected) << c.Url;
      EXPECT_FALSE(r.ErrorText.empty()) << c.Url;
    }
  }
}

TEST_F(HttpClientTest, AsyncCompletionRunsOnTheMainThreadInALaterFrame) {
  const auto mainThread = std::this_thread::get_id();
  int calls = 0;
  std::thread::id ranOn;
  std::string body;
  // The callback writes locals without a lock because it is expected to run on this same thread,
  // inside StepFrames.
  HttpClient::SendAsync(HttpRequest::Get(server.Url("/echo")), [&](const eng::HttpResponse& r) {
    ++calls;
    ranOn = std::this_thread::get_id();
    body = r.Body;
  });
  HttpClient::WaitIdle();
  EXPECT_EQ(calls, 0) << "completion must wait for the main loop";
  dbtest::StepFrames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ranOn, mainThread);
  EXPECT_EQ(body, "  hello  ");
}

TEST_F(HttpClientTest, BackgroundCompletionRunsOnTheWorker) {
  std::mutex m;
  std::thread::id ranOn;
  int status = 0;
  HttpClient::SendInBackground(HttpRequest::PostJson(server.Url("/echo"), "{}"), [&](const eng::HttpResponse& r) {
    std::lock_guard lock(m);
    ranOn = std::this_thread::get_id();
    status = r.Status;
  });
  // Idle must include the callback having finished, since its results are read straight after.
  HttpClient::WaitIdle();
  EXPECT_EQ(HttpClient::InFlight(), 0);
  std::lock_guard lock(m);
  EXPECT_EQ(status, 201);
  EXPECT_NE(ranOn, std::this_thread::get_id());
  // A default id stands for no thread, so this fails if the callback never ran.
  EXPECT_NE(ranOn, std::thread::id());
}

}  // namespace
