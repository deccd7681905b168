#pragma once
// Network time against fakes on loopback: an NTP server, an HTTP time
// endpoint answering what the test sets, a fixed device clock and a device
// that reports a network.
#include <functional>
#include <mutex>
#include <string>

#include "FakeNtpServer.h"
#include "support/LoopbackServer.h"
#include "support/TestEnv.h"

namespace dbtest {

class NetTimeTest : public EngineTest {
 protected:
  static constexpr int64_t C_DeviceMs = 1800000000000;  // the fixed device clock

  void SetUp() override;
  void TearDown() override;

  void SetHttpReply(std::string body, int status = 200);
  // Steps frames until pred holds, giving worker threads real time between
  // frames; false after maxSeconds of real time.
  static bool StepUntilReal(const std::function<bool()>& pred, double maxSeconds = 10);

  FakeNtpServer ntp;
  LoopbackServer<> http;
  std::mutex httpMutex;
  std::string httpBody = R"({"CurrentTime":)" + std::to_string(NetNowSec() + 1000) + "}";
  int httpStatus = 200;
  int httpRequests = 0;
};

}  // namespace dbtest
