/*
 * Sets up and takes down the fakes that the network time tests share, and steps frames while real
 * worker threads run. SetUp points the static settings of the time classes at the loopback
 * servers, and TearDown clears them after the manager is gone, so that no running sync sees them
 * change.
 */
#include "NetTimeFixture.h"

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "game/nettime/DeviceClock.h"
#include "game/nettime/NTPMgr.h"

namespace dbtest {

void NetTimeTest::SetUp() {
  EngineTest::SetUp();
  game::DeviceClock::SetSource([] { return C_DeviceMs; });
  eng::Reachability::SetOverride(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
  http.Server.Get("/v1/now", [this](const httplib::Request&, httplib::Response& res) {
    // The handler runs on the server's thread, so the reply text, status and counter are read
    // under the same lock that SetHttpReply takes.
    std::lock_guard lock(httpMutex);
    ++httpRequests;
    res.status = httpStatus;
    res.set_content(httpBody, "application/json");
  });
  ASSERT_TRUE(http.Start());
  ASSERT_NE(ntp.Port, 0);
  game::NTPSynchronizer::S_TimeServerUrl = ntp.HostPort();
  game::NTPSynchronizer::S_ReceiveTimeoutMs = 300;
  game::NTPMgr::S_TimeBaseUrl = http.Url("");
  game::NTPMgr::DefaultUserAgent = "DuckTest";
}

void NetTimeTest::TearDown() {
  EngineTest::TearDown();  // the manager goes, and waits for its worker
  http.Stop();
  game::DeviceClock::SetSource(nullptr);
  eng::Reachability::SetOverride(std::nullopt);
  game::NTPSynchronizer::S_TimeServerUrl.clear();
  game::NTPSynchronizer::S_ReceiveTimeoutMs = 3000;
  game::NTPMgr::S_TimeBaseUrl.clear();
  game::NTPMgr::DefaultUserAgent.clear();
}

void NetTimeTest::SetHttpReply(std::string body, int status) {
  std::lock_guard lock(httpMutex);
  httpBody = std::move(body);
  httpStatus = status;
}

bool NetTimeTest::StepUntilReal(const std::function<bool()>& pred, double maxSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  // A condition that already holds returns true without stepping a frame.
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    eng::Engine::Step();
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return true;
}

}  // namespace dbtest
