/*
 * Runs the nettime command against a loopback NTP server and checks which source its JSON line
 * names: ntp for a good reply, device once the reply is rejected and HTTP cannot answer.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/Json.h"
#include "game/nettime/FakeNtpServer.h"
#include "integration/AppRun.h"
#include "support/TestEnv.h"

namespace {

TEST(NetTimeCommandTest, PrintsWhereTheTimeCameFrom) {
  dbtest::FakeNtpServer ntp;
  ASSERT_NE(ntp.Port, 0);
  // Nothing listens on this port, so HTTP cannot supply the time and hide a failed NTP exchange.
  const std::string noHttp = "http://127.0.0.1:" + std::to_string(dbtest::ClosedLoopbackPort());
  const std::string data = dbtest::TempDir("nettime");

  auto good = dbtest::RunApp({"nettime", "--ntp", ntp.HostPort(), "--http", noHttp, "--data-dir", data}, data);
  ASSERT_EQ(good.ExitCode, 0) << good.Stderr;
  EXPECT_EQ(good.Stdout, "{\"nettime\":{\"source\":\"ntp\",\"unix\":" + std::to_string(dbtest::NetNowSec()) + "}}\n");
  EXPECT_EQ(ntp.Requests, 1);

  ntp.Kind = dbtest::NtpReplyKind::WrongOrigin;
  auto forged = dbtest::RunApp({"nettime", "--ntp", ntp.HostPort(), "--http", noHttp, "--data-dir", data}, data);
  // Falling back to the device clock still exits 0; only source and stderr tell of the failed
  // sync.
  ASSERT_EQ(forged.ExitCode, 0) << forged.Stderr;
  auto j = eng::JsonParse(forged.Stdout);
  ASSERT_TRUE(j) << forged.Stdout;
  EXPECT_EQ((*j)["nettime"]["source"], "device");
  const int64_t unix = (*j)["nettime"]["unix"].get<int64_t>();
  // The child read its clock earlier than this line does, hence a tolerance instead of equality.
  EXPECT_LE(std::llabs(unix - static_cast<int64_t>(std::time(nullptr))), 60);
  EXPECT_NE(forged.Stderr.find("NTP DoFirstSyncSession Error"), std::string::npos);

  // A malformed host is refused with 2, not answered from the device clock.
  auto bad = dbtest::RunApp({"nettime", "--ntp", "no such host:1"}, data);
  EXPECT_EQ(bad.ExitCode, 2);
}

}  // namespace
