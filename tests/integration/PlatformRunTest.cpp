/*
 * Runs the real binary against two platform services, ads and analytics. The ad cases read the
 * outcome and music volume from the log, one fresh data directory per mode. The analytics case
 * hosts an HTTP collector inside the test process, points the app at it through a config override,
 * and inspects what was posted after both have stopped.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "integration/AppRun.h"
#include "support/TestEnv.h"

namespace {

// The ad break over the real binary: each --ads mode reaches the caller.
TEST(PlatformRunTest, TheAdsFlagSetsHowTheBreakEnds) {
  struct Case {
    std::string Mode, Outcome;
  } cases[] = {{"watch", "the caller got the reward"},
               {"close-early", "the caller got no reward"},
               {"fail", "the caller got no reward (the video failed)"}};
  for (auto& c : cases) {
    std::string data = dbtest::TempDir("ads");
    // 2000 frames of 0.025 s give the break 50 s of game time to finish.
    auto r = dbtest::RunApp({"ad-break", "--headless", "--fixed-dt", "0.025", "--frames", "2000", "--ads", c.Mode,
                             "--data-dir", data},
                            data);
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_NE(r.Log.find(c.Outcome), std::string::npos) << c.Mode;
    // Muted while it played (a failed play never started), sound back after.
    if (c.Mode != "fail") {
      EXPECT_NE(r.Log.find("music volume during the break: 0.0"), std::string::npos) << c.Mode;
    }
    EXPECT_NE(r.Log.find("music volume after the break: 1.0"), std::string::npos) << c.Mode;
  }
  std::string data = dbtest::TempDir("ads-bad");
  auto r = dbtest::RunApp({"ad-break", "--headless", "--ads", "sometimes", "--data-dir", data}, data);
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("--ads takes watch"), std::string::npos);
}

// A build that names a collector posts the boot's analytics there.
TEST(PlatformRunTest, TheBootsAnalyticsReachTheCollector) {
  httplib::Server server;
  // Handlers run on the server's threads, so appends to got are locked. Bodies are joined together
  // because events may arrive over several posts.
  std::mutex m;
  std::string got;
  server.Post("/ingest", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(m);
    got += req.body;
    res.status = 200;
  });
  // Binding comes first so that the free port is known before the app's URL is built; listening
  // then blocks, so it gets its own thread.
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread t([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  std::string data = dbtest::TempDir("collector");
  ASSERT_EQ(dbtest::RunApp({"kv", "set", "PolicyFlag", "1", "--data-dir", data}, data).ExitCode, 0);
  auto r = dbtest::RunApp({"--headless", "--frames", "400", "--fixed-dt", "0.025", "--data-dir", data, "--config",
                           "AnalyticsCollectorUrl=http://127.0.0.1:" + std::to_string(port) + "/ingest"},
                          data);
  // Stopping makes the listen call return, which lets the join finish. After that got can be read
  // without the mutex.
  server.stop();
  t.join();
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_NE(got.find(R"({"event":"SessionStart")"), std::string::npos) << got;
}

}  // namespace
