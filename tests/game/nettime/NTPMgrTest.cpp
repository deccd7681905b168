/*
 * Exercises NTPMgr against a fake NTP server and a canned HTTP reply: which source wins, which
 * replies are refused, and what is kept when both fail. Direct syncs finish inside the call, so
 * their results are checked on the next line; heartbeat syncs need frames to be stepped until a
 * beat or a query is seen. The manager keeps its last believed time between syncs, so the order of
 * the steps within a test matters.
 */
#include "game/nettime/NTPMgr.h"

#include <gtest/gtest.h>

#include <vector>

#include "NetTimeFixture.h"
#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "game/nettime/DeviceClock.h"
#include "game/nettime/NetTimeSanity.h"

namespace {

using dbtest::NtpReplyKind;
using game::NTPMgr;
using game::NTPSyncSource;

class NTPMgrTest : public dbtest::NetTimeTest {};

TEST_F(NTPMgrTest, NtpAnswerPlusRealTimeAndDeviceClockIgnored) {
  NTPMgr* m = NTPMgr::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Name(), "NTPMgr");
  EXPECT_EQ(m->GetCurNTPTimeStampSec(), C_DeviceMs / 1000);  // unsynchronised: the device clock
  int calls = 0;
  bool result = false;
  m->DoSyncSessionDirect([&](bool ok) {
    ++calls;
    result = ok;
  });
  // The callback has run exactly once by the time the call returns, which is also why it may
  // capture locals by reference.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(result);
  EXPECT_EQ(m->TimeSource(), NTPSyncSource::Ntp);
  // The extra 500 ms come from the fake's default Fraction, 0x80000000, half of 2^32.
  EXPECT_EQ(m->CurTimeInfo().SvrDateTime.UnixMs(), dbtest::NetNowSec() * 1000 + 500);
  EXPECT_EQ(m->CurTimeInfo().SvrTimeStamp, dbtest::NetNowSec());  // .5 rounds to even
  EXPECT_EQ(httpRequests, 0);

  dbtest::StepFrames(4016);  // 100.4 s of real time
  EXPECT_EQ(m->GetCurNTPTimeStampSec(), dbtest::NetNowSec() + 100);
  // The device clock jumps a day ahead; a synchronised time runs on from the sync and must not
  // follow it.
  game::DeviceClock::SetSource([] { return C_DeviceMs + 86400000; });
  EXPECT_EQ(m->GetCurNTPTimeStampSec(), dbtest::NetNowSec() + 100);
  auto local = m->GetNTPDateTimeLocalZone();
  EXPECT_EQ(local.Kind(), game::DateTimeKind::Local);
  EXPECT_EQ(local.Minute(), 1);  // 00:01:40 UTC; zones are whole or half hours off
  EXPECT_EQ(local.Second(), 40);
}

TEST_F(NTPMgrTest, RefusedNtpRepliesFallBackToTheHttpEndpoint) {
  NTPMgr* m = NTPMgr::Instance();
  int64_t expected = dbtest::NetNowSec() + 5000;
  for (auto kind : {NtpReplyKind::WrongOrigin, NtpReplyKind::ClientMode, NtpReplyKind::KissOfDeath,
                    NtpReplyKind::Short, NtpReplyKind::Silent}) {
    ntp.Kind = kind;
    // A new time for each kind, from 5001 to 5005 past NetNowSec(), so the value left by the
    // previous pass cannot satisfy the check.
    ++expected;
    // The padding around the JSON must be accepted, and the log check below expects it trimmed
    // away.
    SetHttpReply("  {\"CurrentTime\":" + std::to_string(expected) + "}\n");
    eng::LogCapture log;
    bool result = false;
    m->DoSyncSessionDirect([&](bool ok) { result = ok; });
    EXPECT_TRUE(result) << static_cast<int>(kind);
    EXPECT_EQ(m->TimeSource(), NTPSyncSource::Http);
    EXPECT_EQ(m->CurTimeInfo().SvrTimeStamp, expected);
    EXPECT_TRUE(log.ContainsError("NTPSynchronizer Exception!"));
    EXPECT_TRUE(log.ContainsError("NTP DoFirstSyncSession Error"));
    EXPECT_TRUE(log.Contains("NTP Second Sync{\"CurrentTime\":" + std::to_string(expected) + "}"));
  }
}

TEST_F(NTPMgrTest, TimesOutsideTheBuildsLifeAreRefusedFromEitherSource) {
  NTPMgr* m = NTPMgr::Instance();
  const int64_t build = game::NetTimeSanity::BuildUnixSec();
  const int64_t httpTime = dbtest::NetNowSec() + 7000;
  SetHttpReply(R"({"CurrentTime":)" + std::to_string(httpTime) + "}");
  struct Case {
    const char* Name;
    uint32_t NtpSeconds;
  };
  // NTP counts from 1900, so Unix times are shifted by C_Unix1900: 3913056000 - 2208988800 =
  // 1704067200, the start of 2024. The field has 32 bits, so the cast wraps a date past its end in
  // 2036.
  const Case cases[] = {
      {"a day before the build", static_cast<uint32_t>(build - 86400 + dbtest::C_Unix1900)},
      {"2024", 3913056000u},
      {"all ones (2036)", 0xFFFFFFFFu},
      {"25 years after the build", static_cast<uint32_t>(build + 25LL * 31556952 + dbtest::C_Unix1900)},
  };
  for (const auto& c : cases) {
    ntp.Seconds = c.NtpSeconds;
    eng::LogCapture log;
    bool result = false;
    m->DoSyncSessionDirect([&](bool ok) { result = ok; });
    EXPECT_TRUE(result) << c.Name;
    EXPECT_EQ(m->TimeSource(), NTPSyncSource::Http) << c.Name;  // the NTP reply was not believed
    EXPECT_EQ(m->CurTimeInfo().SvrTimeStamp, httpTime) << c.Name;
  }
  // The HTTP endpoint is held to the same rule; nothing believable: the device clock.
  SetHttpReply(R"({"CurrentTime":)" + std::to_string(build - 1) + "}");
  // ntp.Seconds still holds the last case, so NTP is refused again and the outcome rests on the
  // HTTP time, one second before the build.
  eng::LogCapture log;
  bool result = true;
  m->DoSyncSessionDirect([&](bool ok) { result = ok; });
  EXPECT_FALSE(result);
  EXPECT_TRUE(log.ContainsError("before this build was made"));
  EXPECT_EQ(m->CurTimeInfo().SvrTimeStamp, httpTime);  // the last believed time stays
  // The edges themselves are believed.
  EXPECT_FALSE(game::NetTimeSanity::Refusal(build));
  // Refusal gives something only for a time it rejects. Both limits are inclusive: the build
  // second and the latest second pass, one second more does not.
  EXPECT_FALSE(game::NetTimeSanity::Refusal(game::NetTimeSanity::LatestUnixSec()));
  EXPECT_TRUE(game::NetTimeSanity::Refusal(game::NetTimeSanity::LatestUnixSec() + 1));
}

TEST_F(NTPMgrTest, FailedFallbackKeepsTheEarlierTime) {
  NTPMgr* m = NTPMgr::Instance();
  m->DoSyncSessionDirect(nullptr);
  const auto before = m->CurTimeInfo();
  ASSERT_EQ(before.SvrTimeStamp, dbtest::NetNowSec());
  // One second passes, so a StartupOffset taken anew by a failed sync would differ from the saved
  // one.
  dbtest::StepFrames(40);
  // Nothing answers NTP from here on, which leaves each case to the HTTP reply alone.
  game::NTPSynchronizer::S_TimeServerUrl = "127.0.0.1:" + std::to_string(dbtest::ClosedLoopbackPort());
  struct Case {
    const char* Body;
    int Status;
  };
  // Covers error text with and without padding, an empty body, a zero time, well-formed JSON under
  // a 503 status, and a body that is not JSON.
  for (const auto& c : {Case{"error", 200}, Case{"", 200}, Case{"  error \n", 200}, Case{R"({"CurrentTime":0})", 200},
                        Case{R"({"CurrentTime":2000000000})", 503}, Case{"<html>", 200}}) {
    SetHttpReply(c.Body, c.Status);
    // Starts as true, so a callback that is never called fails the test as well.
    bool result = true;
    m->DoSyncSessionDirect([&](bool ok) { result = ok; });
    EXPECT_FALSE(result) << c.Body;
    EXPECT_EQ(m->CurTimeInfo().SvrTimeStamp, before.SvrTimeStamp) << c.Body;
    EXPECT_EQ(m->CurTimeInfo().StartupOffset, before.StartupOffset) << c.Body;
    EXPECT_EQ(m->TimeSource(), NTPSyncSource::Ntp);
  }
}

TEST_F(NTPMgrTest, FallbackReplyIsLoggedOnOneShortLine) {
  game::NTPSynchronizer::S_TimeServerUrl = "127.0.0.1:" + std::to_string(dbtest::ClosedLoopbackPort());
  // Logged raw, the line break would let the reply start a log line of its own that looks like an
  // error, and the 1000 letters would flood the log.
  SetHttpReply("bad\n[E] forged line\r\n" + std::string(1000, 'x'));
  eng::LogCapture log;
  NTPMgr::Instance()->DoSyncSessionDirect(nullptr);
  bool found = false;
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.Text.find('\n'), std::string::npos);
    // rfind with position 0 tests for a prefix. The expected text has a space where the reply had
    // its line break.
    if (line.Text.rfind("NTP Second Sync", 0) == 0) {
      found = true;
      EXPECT_EQ(line.Text.rfind("NTP Second Syncbad [E] forged line", 0), 0u) << line.Text;
      EXPECT_LT(line.Text.size(), 300u);
    }
  }
  EXPECT_TRUE(found);
  EXPECT_FALSE(log.ContainsError("forged line"));
}

TEST_F(NTPMgrTest, NoNetworkAtAllFallsBackToTheDeviceClock) {
  game::NTPSynchronizer::S_TimeServerUrl = "127.0.0.1:" + std::to_string(dbtest::ClosedLoopbackPort());
  // The HTTP endpoint is closed too, so no source is left and the time stays that of the device
  // clock.
  NTPMgr::S_TimeBaseUrl = "http://127.0.0.1:" + std::to_string(dbtest::ClosedLoopbackPort());
  NTPMgr* m = NTPMgr::Instance();
  eng::LogCapture log;
  bool result = true;
  m->DoSyncSessionDirect([&](bool ok) { result = ok; });
  EXPECT_FALSE(result);
  EXPECT_TRUE(log.ContainsError("NTPSynchronizer Exception!"));
  EXPECT_TRUE(log.ContainsError("NTP DoFirstSyncSession Error"));
  EXPECT_EQ(m->TimeSource(), NTPSyncSource::Device);
  EXPECT_EQ(m->GetCurNTPTimeStampSec(), C_DeviceMs / 1000);
  // An unusable server setting fails the same way, without a query.
  game::NTPSynchronizer::S_TimeServerUrl = "bad host:99999";
  m->DoSyncSessionDirect([&](bool ok) { result = ok; });
  EXPECT_FALSE(result);
}

TEST_F(NTPMgrTest, HeartbeatEveryTwentySecondsReportsSuccessAndFailure) {
  NTPMgr* m = NTPMgr::Instance();
  std::vector<int64_t> beats;
  auto subscription = m->AddHearbeatCallBack(nullptr, [&](int64_t s) { beats.push_back(s); });
  // 2000 frames of 1/40 s are 50 s, enough for two beats if the heartbeat were running.
  dbtest::StepFrames(2000);
  EXPECT_EQ(ntp.Requests, 0) << "the heartbeat is off until switched on";

  m->StartHearbeat();
  dbtest::StepFrames(799);  // 19.975 s
  EXPECT_EQ(ntp.Requests, 0);
  ASSERT_TRUE(StepUntilReal([&] { return !beats.empty(); }));
  EXPECT_EQ(ntp.Requests, 1);
  // A beat carries the network time in seconds after a successful sync and 0 after a failed one.
  EXPECT_EQ(beats[0], dbtest::NetNowSec());
  EXPECT_EQ(m->CurTimeInfo().SvrTimeStamp, dbtest::NetNowSec());
  EXPECT_EQ(m->TimeSource(), NTPSyncSource::Ntp);
  // Kept to show that the failing beats below change neither the time nor its offset.
  const auto synced = m->CurTimeInfo();

  ntp.Kind = NtpReplyKind::WrongOrigin;
  {
    eng::LogCapture log;
    ASSERT_TRUE(StepUntilReal([&] { return beats.size() == 2; }));
    EXPECT_EQ(beats[1], 0);
    EXPECT_TRUE(log.ContainsError("=============>同步网络时间Failed<==============="));
    EXPECT_TRUE(log.ContainsError("NTPSynchronizer Exception!"));
  }
  EXPECT_EQ(m->CurTimeInfo().SvrTimeStamp, synced.SvrTimeStamp);
  EXPECT_EQ(m->CurTimeInfo().StartupOffset, synced.StartupOffset);

  // Without a network the beat still comes and reports 0, but no query is sent, so the request
  // count stands still.
  eng::Reachability::SetOverride(eng::NetworkReachability::NotReachable);
  const int requests = ntp.Requests;
  ASSERT_TRUE(StepUntilReal([&] { return beats.size() == 3; }));
  EXPECT_EQ(beats[2], 0);
  EXPECT_EQ(ntp.Requests, requests);

  m->RemoveHearbeatCallBack(subscription);
  eng::Reachability::SetOverride(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
  ntp.Kind = NtpReplyKind::Good;
  // The callback is gone, so the sync has to be seen from outside. The fake serves the same second
  // each time, which leaves StartupOffset as the field that shows a new result; the request count
  // alone rises before the reply is taken in.
  ASSERT_TRUE(StepUntilReal([&] { return ntp.Requests == requests + 1 && m->CurTimeInfo().StartupOffset != synced.StartupOffset; }));
  EXPECT_EQ(beats.size(), 3u);
}

TEST_F(NTPMgrTest, KissOfDeathDoublesTheHeartbeatWait) {
  ntp.Kind = NtpReplyKind::KissOfDeath;
  NTPMgr* m = NTPMgr::Instance();
  std::vector<int64_t> beats;
  auto subscription = m->AddHearbeatCallBack(nullptr, [&](int64_t s) { beats.push_back(s); });
  m->StartHearbeat();
  ASSERT_TRUE(StepUntilReal([&] { return beats.size() == 1; }));
  EXPECT_EQ(beats[0], 0);
  // 810 / 40 = 20.25 s, past the usual 20 s beat, so a second query by now would mean that the
  // wait was not lengthened.
  dbtest::StepFrames(810);  // over 20 s: no query yet
  EXPECT_EQ(ntp.Requests, 1);
  ASSERT_TRUE(StepUntilReal([&] { return beats.size() == 2; }));
  EXPECT_EQ(ntp.Requests, 2);
}

}  // namespace
