/*
 * Runs the whole real-name check against a local fake service and watches it from outside, through
 * the requests sent, the screens shown, the saved preferences and the passed callback. The fixture
 * points the game at the fake, and a test sets the next answers, launches, then submits the form
 * as a player would. Launch and Press both end in Settle, so the checks after them see the
 * finished chain of authentication, status, time and holiday requests. Preferences outlive a
 * launch but the component does not, which lets a test play a restart. Loops that need a clean
 * start reset the world and the preferences themselves.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/compliance/AntiAddictionSDK.h"
#include "game/compliance/AntiAddictionUIMgr.h"
#include "game/compliance/IdentityMemory.h"
#include "game/compliance/IdentityVault.h"
#include "game/foundation/BuildConfig.h"
#include "game/ui/UIButton.h"
#include "support/TestEnv.h"
#include "tools/realnamefake/FakeRealNameService.h"

using namespace game;
using State = AntiAddictionSDK::StateCode;
namespace fs = std::filesystem;

namespace {

constexpr const char* C_Auth = AntiAddictionSDK::C_AuthPath;
constexpr const char* C_Status = AntiAddictionSDK::C_StatusPath;
constexpr const char* C_Time = AntiAddictionSDK::C_TimePath;
constexpr const char* C_Holiday = AntiAddictionSDK::C_HolidayPath;

// A local date and time; "Fri 20:15" style cases pick real dates of 2026.
std::tm Local(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  // tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  // -1 leaves it to mktime to work out whether summer time applies on that date.
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  // Fills in the fields not set above, the weekday among them: 24 December 2026 gets tm_wday 4, a
  // Thursday.
  localtime_r(&t, &tm);
  return tm;
}

// Writes a time as the fake service sends it, such as "2026-12-25 20:15". The weekday is not in
// the text, so the game has to derive it from the date.
std::string Fake(const std::tm& local) {
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
  return buf;
}

// A file that cannot be opened reads as an empty string, so a search in it finds nothing; callers
// must make sure by other means that the file was there.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class RealNameTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    _dir = dbtest::TempDir("realname");
    ASSERT_TRUE(eng::Prefs::Open(_dir));
    IdentityVault::ForgetKey();
    // Started before Configure, which copies the service's address into the overrides.
    ASSERT_TRUE(_fake.Start());
    Configure(true);
    // Network time answers at once (and never leaves the machine).
    AntiAddictionSDK::S_SyncNetworkTime = [](std::function<void()> done) { done(); };
    // Reads _ntpLocal when called, so a test can change the network time after SetUp. The lambda
    // holds this fixture's pointer, which is why TearDown has to clear it.
    AntiAddictionSDK::S_NetworkLocalNow = [this] { return _ntpLocal; };
    AntiAddictionSDK::S_RequestTimeoutMs = 2000;
  }
  void TearDown() override {
    // Requests still under way are waited for before the world and the fake service they use go
    // away.
    eng::HttpClient::WaitIdle();
    dbtest::ResetWorld();
    _fake.Stop();
    BuildConfig::ClearOverrides();
    AntiAddictionSDK::S_NetworkLocalNow = nullptr;
    AntiAddictionSDK::S_SyncNetworkTime = nullptr;
    AntiAddictionSDK::S_RequestTimeoutMs = 10000;
    eng::Prefs::Close();
    IdentityVault::ForgetKey();
    dbtest::EngineTest::TearDown();
  }

  void Configure(bool on) {
    // Both base addresses lead to the one fake, so the time and holiday requests land in the same
    // ordered list as the others.
    ASSERT_EQ(BuildConfig::SetOverrides({std::string("IsAntiAdd=") + (on ? "true" : "false"),
                                         "RealNameBaseUrl=" + _fake.BaseUrl(), "RealNameTimeBaseUrl=" + _fake.BaseUrl(),
                                         "RealNameGameId=abcdef", "RealNameGameSecret=0123456789abcdef0123456789abcdef"}),
              std::nullopt);
  }

  // Hands over a full set of options: a field the caller leaves out goes back to its default, so
  // Answer({.Age = 30}) also ends an earlier "busy".
  void Answer(realnamefake::FakeRealNameOptions o) { _fake.SetOptions(o); }

  // Lets every request in flight come back and its handler run, including
  // the requests those handlers start.
  void Settle() {
    // A handler may start the next request, so a minor's full check needs several rounds. The
    // bound of 20 turns an endless chain into a failure instead of a hang.
    for (int i = 0; i < 20; ++i) {
      eng::HttpClient::WaitIdle();
      dbtest::StepFrames(1);
      // A request started in that frame may already be back, its handler queued.
      if (eng::HttpClient::InFlight() == 0 && eng::MainThreadQueue::Pending() == 0) return;
    }
    // FAIL leaves Settle alone; the calling test runs on to its own checks.
    FAIL() << "requests never settled";
  }

  // A new launch: the check from scratch with a fresh component.
  void Launch() {
    _passed = 0;
    // Destroyed at once, not at the end of the frame, so that Instance() below builds a new
    // component. The preferences are left as they are, like those of a restarted game.
    if (AntiAddictionSDK::HasInstance()) eng::World::DestroyImmediate(AntiAddictionSDK::Instance()->GetGameObject());
    AntiAddictionSDK::Instance()->RealNameAuth("uid-1", [this] { ++_passed; });
    Settle();
  }

  // Null while no screens exist, which is how the tests see that passing has closed them.
  AntiAddictionUIMgr* Ui() { return AntiAddictionUIMgr::HasInstance() ? AntiAddictionUIMgr::GetInstance() : nullptr; }
  bool Showing(const eng::Ref<eng::GameObject>& go) { return go && go->ActiveInHierarchy(); }

  // Types into a field the way a player does: focus, text, leave.
  void Type(eng::InputField* f, const std::string& text) {
    f->OnSelect();
    // Emptied first, so that a masked or older entry does not mix with the new text.
    f->SetText("");
    f->OnTextInput(text);
    f->OnDeselect();
  }

  void Submit(const std::string& name, const std::string& card) {
    auto* ui = Ui();
    ASSERT_TRUE(ui);
    Type(ui->InputName.Get(), name);
    Type(ui->InputCard.Get(), card);
    Press();
  }
  // The form must be up. Settling here means the caller sees the outcome of the press, not its
  // start.
  void Press() {
    Ui()->Btn_define->OnClickEvent.Invoke();
    Settle();
  }

  std::string _dir;
  realnamefake::FakeRealNameService _fake;
  // Outside the minors' hour, so a minor can pass on network time only where a test sets another
  // value.
  std::tm _ntpLocal = Local(2026, 12, 24, 12, 0);  // a Thursday noon
  // A count and not a flag, so that a callback run twice in one launch fails the checks for 1.
  int _passed = 0;
};

TEST_F(RealNameTest, SwitchedOffOrKnownAdultPassesAtOnceWithoutRequestOrUi) {
  for (bool adultKnown : {false, true}) {
    // One flag drives both settings, so each round has a single ground for passing: the check is
    // off with no adult stored, or on with an adult stored.
    Configure(adultKnown);  // switched off, or on with an adult known
    eng::Prefs::SetInt("isaAdult", adultKnown ? 1 : 0);
    int passed = 0;
    AntiAddictionSDK::Instance()->RealNameAuth("uid", [&] { ++passed; });
    // Checked before any frame is stepped: the callback must run inside the RealNameAuth call
    // itself.
    EXPECT_EQ(passed, 1) << adultKnown;
    dbtest::StepFrames(2);
    eng::HttpClient::WaitIdle();
    EXPECT_TRUE(_fake.Requests().empty());
    EXPECT_FALSE(AntiAddictionUIMgr::HasInstance());
  }
}

// The launch submits once by itself. With nothing stored the fake's default answer rejects it, and
// that brings up the form, without a dialog because the player has not entered anything yet.
TEST_F(RealNameTest, FirstLaunchShowsTheFormWithoutDialog) {
  Launch();
  auto reqs = _fake.Requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].Path, C_Auth);
  auto* ui = Ui();
  ASSERT_TRUE(ui);
  EXPECT_TRUE(Showing(ui->RealNameCheckPanel));
  EXPECT_FALSE(Showing(ui->Dialog));
  EXPECT_FALSE(Showing(ui->childTipPanel));
  EXPECT_FALSE(ui->loading->GetGameObject()->ActiveSelf());
  EXPECT_EQ(_passed, 0);
}

TEST_F(RealNameTest, RequestsCarryTheirBodiesInOrderWithTheJsonHeader) {
  // A minor inside the allowed hour goes through all four requests; an adult would stop before the
  // time is asked.
  Answer({.Age = 17, .Time = Fake(Local(2026, 12, 25, 20, 15))});
  Launch();
  // Drops the request the launch made by itself, so the list starts with the player's submission.
  _fake.ClearRequests();
  Submit("张三", "110101200901011234");
  auto reqs = _fake.Requests();
  ASSERT_EQ(reqs.size(), 4u);
  const std::string id = R"("game_id":"abcdef","game_secret":"0123456789abcdef0123456789abcdef")";
  // Bodies are compared as whole strings, so the order of the keys counts too.
  const std::vector<std::tuple<std::string, std::string, std::string>> want = {
      {"POST", C_Auth, "{" + id + R"(,"idname":"张三","idcard":"110101200901011234","user_id":"uid-1"})"},
      {"POST", C_Status, "{" + id + R"(,"user_id":"uid-1"})"},
      {"GET", C_Time, "{" + id + "}"},
      {"POST", C_Holiday, "{" + id + "}"},
  };
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(reqs[i].Method, std::get<0>(want[i]));
    EXPECT_EQ(reqs[i].Path, std::get<1>(want[i]));
    // The fake's server library does not read a GET's body (the HTTP
    // client's tests show it is sent).
    if (reqs[i].Method == "POST") {
      EXPECT_EQ(reqs[i].Body, std::get<2>(want[i]));
    }
    EXPECT_EQ(reqs[i].ContentType, "application/json;charset=utf-8");
  }
  EXPECT_EQ(_passed, 1);
}

TEST_F(RealNameTest, AgeDecidesBetweenAdultAndThePlayTimeCheck) {
  struct Case {
    int Age;
    bool Adult;
  };
  // 17 and 18 lie on either side of the limit.
  for (const Case& c : {Case{18, true}, Case{40, true}, Case{17, false}}) {
    // Without this the adult stored by the first case would let the next launch pass at once, and
    // there would be no form to submit.
    eng::Prefs::DeleteAll();
    _fake.ClearRequests();
    Answer({.Age = c.Age, .Time = Fake(Local(2026, 12, 24, 20, 30))});  // Thursday: a minor is refused
    Launch();
    Submit("李四", "110101199001011234");
    EXPECT_EQ(_passed, c.Adult ? 1 : 0) << c.Age;
    EXPECT_EQ(eng::Prefs::GetInt("isaAdult"), c.Adult ? 1 : 0) << c.Age;
    EXPECT_EQ(_fake.RequestCount(C_Time), c.Adult ? 0 : 1) << c.Age;
    EXPECT_EQ(AntiAddictionUIMgr::HasInstance(), !c.Adult) << c.Age;  // passing closes the screens
    if (!c.Adult) {
      EXPECT_TRUE(Showing(Ui()->childTipPanel));
      EXPECT_FALSE(Showing(Ui()->RealNameCheckPanel));
    }
    dbtest::ResetWorld();
  }
}

TEST_F(RealNameTest, MinorsPlayOnlyFridayToSundayFrom20To21) {
  struct Case {
    std::tm When;
    bool Plays;
    const char* Holiday;
  };
  // The hour includes 20:00 and excludes 21:00. On 1 October the hour and the "legal" answer both
  // fit, yet Thursday alone is enough to refuse.
  const std::vector<Case> cases = {
      {Local(2026, 12, 25, 20, 15), true, "legal"},     // Friday
      {Local(2026, 12, 26, 20, 0), true, "legal"},      // Saturday
      {Local(2026, 12, 27, 20, 58), true, "illegal"},   // Sunday; the holiday answer is not asked
      {Local(2026, 12, 25, 21, 0), false, "legal"},     // Friday, hour over
      {Local(2026, 12, 25, 19, 59), false, "legal"},
      {Local(2026, 12, 24, 20, 30), false, "legal"},    // Thursday
      {Local(2026, 10, 1, 20, 30), false, "legal"},     // a holiday on a Thursday
      {Local(2026, 12, 28, 20, 30), false, "illegal"},  // Monday
  };
  for (const auto& c : cases) {
    dbtest::ResetWorld();
    eng::Prefs::DeleteAll();
    Answer({.Age = 12, .Holiday = c.Holiday, .Time = Fake(c.When)});
    Launch();
    Submit("王五", "110101201501011234");
    EXPECT_EQ(_passed, c.Plays ? 1 : 0) << Fake(c.When);
    if (!c.Plays) {
      ASSERT_TRUE(Ui());
      EXPECT_TRUE(Showing(Ui()->childTipPanel)) << Fake(c.When);
    }
    // A minor is not stored as an adult even after being let in, so the next launch checks again.
    EXPECT_EQ(eng::Prefs::GetInt("isaAdult"), 0);
  }
}

TEST_F(RealNameTest, MinorsTimerEndsPlayAtTheEndOfTheHour) {
  Answer({.Age = 15, .Time = Fake(Local(2026, 12, 25, 20, 15))});
  Launch();
  Submit("赵六", "110101201101011234");
  ASSERT_EQ(_passed, 1);
  EXPECT_FALSE(AntiAddictionUIMgr::HasInstance());
  eng::LogCapture log;
  // 44 minutes of real time, with a scene paused at time scale 0 meanwhile.
  eng::Time::SetTimeScale(0);
  // Play starts at 20:15 and is expected to end 44 minutes on, at 20:59. At 40 frames a second
  // that is about 105,600 frames: the first step stops one second short, the second ends two
  // seconds past.
  const int frames = static_cast<int>(44 * 60 / dbtest::C_FrameTime);
  dbtest::StepFrames(frames - 40);
  EXPECT_FALSE(AntiAddictionUIMgr::HasInstance());
  dbtest::StepFrames(120);  // a long float timer lands within a second or so
  EXPECT_TRUE(log.ContainsError("小孩的时间到了！"));
  ASSERT_TRUE(Ui());
  EXPECT_TRUE(Showing(Ui()->childTipPanel));
  Ui()->Btn_quitGame->OnClickEvent.Invoke();
  EXPECT_TRUE(eng::Application::QuitRequested());
  // The quit request is global and would otherwise carry over into later tests.
  eng::Application::ResetQuit();
}

TEST_F(RealNameTest, UnreachableTimeServiceFallsBackToNetworkTime) {
  for (const char* mode : {"error", "empty", "garbage"}) {
    for (bool allowed : {true, false}) {
      dbtest::ResetWorld();
      eng::Prefs::DeleteAll();
      // Both times are on a Saturday, so the hour alone decides, and the result shows that the
      // network time was used.
      _ntpLocal = allowed ? Local(2026, 12, 26, 20, 10) : Local(2026, 12, 26, 21, 10);
      Answer({.Age = 16, .Time = mode});
      eng::LogCapture log;
      Launch();
      Submit("孙七", "110101201001011234");
      EXPECT_EQ(_passed, allowed ? 1 : 0) << mode;
      // Of the three failures only unreadable text is logged as a parse error. The capture is new
      // in each round, so an earlier round's error cannot count here.
      EXPECT_EQ(log.ContainsError("解析错误："), std::string(mode) == "garbage") << mode;
    }
  }
}

TEST_F(RealNameTest, BusyServiceLocksTheFormForThreeSeconds) {
  Launch();
  // Set after the launch, because a busy first submission would hold the form back.
  Answer({.Auth = "busy"});
  _fake.ClearRequests();
  Submit("周八", "110101199001011234");
  ASSERT_EQ(_fake.RequestCount(C_Auth), 1);
  EXPECT_TRUE(Showing(Ui()->Dialog));
  EXPECT_EQ(Ui()->dialogtext->Value, "实名认证服务繁忙,请稍后重试");
  dbtest::StepFrames(60);  // 1.5 s: the dialog is gone, the lock-out is not
  EXPECT_FALSE(Showing(Ui()->Dialog));
  Press();
  EXPECT_EQ(_fake.RequestCount(C_Auth), 1);  // nothing sent
  EXPECT_TRUE(Showing(Ui()->Dialog));
  EXPECT_EQ(Ui()->dialogtext->Value, "实名认证服务繁忙,请稍后重试");
  dbtest::StepFrames(70);  // past 3 s
  // A different answer with its own message shows that this press really reached the service.
  Answer({.Auth = "wrong"});
  Press();
  EXPECT_EQ(_fake.RequestCount(C_Auth), 2);
  EXPECT_EQ(Ui()->dialogtext->Value, "身份证信息错误！");
}

TEST_F(RealNameTest, BusyFirstSubmissionShowsTheDialogThenTheForm) {
  Answer({.Auth = "busy"});
  Launch();
  ASSERT_TRUE(Ui());
  EXPECT_TRUE(Showing(Ui()->Dialog));
  EXPECT_FALSE(Showing(Ui()->RealNameCheckPanel));
  // Three seconds at 40 frames a second are 120 frames, with two to spare.
  dbtest::StepFrames(static_cast<int>(3 / dbtest::C_FrameTime) + 2);
  EXPECT_TRUE(Showing(Ui()->RealNameCheckPanel));
  Answer({.Age = 30});
  Submit("吴九", "110101199001011234");
  EXPECT_EQ(_passed, 1);
}

TEST_F(RealNameTest, BadAnswersEndInFailurePathsNotCrashes) {
  struct Case {
    realnamefake::FakeRealNameOptions Answer;
    std::string Dialog;
  };
  const std::string net = AntiAddictionSDK::C_NetErrorMsg;
  // Unreadable answers keep the launch's message, empty ones blank it, and errors and time-outs
  // give the network message. The status cases get through authentication first and fail one step
  // later.
  const std::vector<Case> cases = {
      {{.Auth = "garbage"}, "身份证信息错误！"},  // unreadable: the previous message stays
      {{.Auth = "empty"}, ""},
      {{.Auth = "error"}, net},
      {{.Status = "garbage"}, "身份证信息错误！"},
      {{.Status = "empty"}, ""},
      {{.Status = "error"}, net},
      {{.SlowSeconds = 1.0}, net},  // time-out
  };
  // Well below the one second of the slow case, so that case runs into the time-out.
  AntiAddictionSDK::S_RequestTimeoutMs = 300;
  for (const auto& c : cases) {
    dbtest::ResetWorld();
    eng::Prefs::DeleteAll();
    Answer({});
    Launch();  // rejected: sets "身份证信息错误！"
    ASSERT_TRUE(Ui());
    EXPECT_FALSE(Showing(Ui()->Dialog));  // the first submission shows no dialog
    dbtest::StepFrames(60);
    // Changed only now, so that the failure meets the player's submission and not the launch.
    Answer(c.Answer);
    Submit("郑十", "110101199001011234");
    EXPECT_EQ(_passed, 0);
    ASSERT_TRUE(Ui());
    EXPECT_TRUE(Showing(Ui()->Dialog));
    EXPECT_EQ(Ui()->dialogtext->Value, c.Dialog);
    EXPECT_TRUE(Showing(Ui()->RealNameCheckPanel));
  }
}

TEST_F(RealNameTest, DialogShowsForAMomentAndASecondIsDropped) {
  Launch();
  auto* ui = Ui();
  ui->OnRealNameParamFail("一");
  ui->OnRealNameParamFail("二");
  EXPECT_EQ(ui->dialogtext->Value, "一");
  // 1.25 seconds are 50 frames: the dialog still shows at about 48 and is gone at about 52.
  dbtest::StepFrames(static_cast<int>(1.25f / dbtest::C_FrameTime) - 2);
  EXPECT_TRUE(Showing(ui->Dialog));
  dbtest::StepFrames(4);
  EXPECT_FALSE(Showing(ui->Dialog));
}

TEST_F(RealNameTest, EnteredIdentityIsMaskedAndNeverStoredOrLoggedInClear) {
  const std::string name = "哨兵甲乙";
  const std::string card = "SENTINEL0123456789";
  const fs::path logFile = fs::path(_dir) / "duckbrawl.log";
  // Logs into the data folder, so the scan below covers the log as well.
  ASSERT_TRUE(eng::Log::SetFile(logFile.string()));
  Answer({.Age = 15, .Time = Fake(Local(2026, 12, 25, 20, 5))});
  Launch();
  auto* ui = Ui();
  // Typed without Submit, so that the masked fields can be read before the button is pressed.
  Type(ui->InputName.Get(), name);
  Type(ui->InputCard.Get(), card);
  // The mask counts characters, not bytes: a four-character name keeps its first, and the card its
  // first three and last two. The field's shown text is not what gets sent or stored, as the
  // checks on the vault and the next launch prove.
  EXPECT_EQ(ui->InputName->GetText(), "哨***");
  EXPECT_EQ(ui->InputCard->GetText(), "SEN*************89");
  Press();
  ASSERT_EQ(_passed, 1);
  // Held while it was needed, then wiped from what the game keeps; the process
  // stays out of core dumps.
  EXPECT_TRUE(IdentityMemory::Held());
  EXPECT_TRUE(AntiAddictionSDK::Instance()->idName.empty());
  EXPECT_TRUE(AntiAddictionSDK::Instance()->idcard.empty());
  AntiAddictionSDK::Instance()->OnApplicationPause(true);  // must not store the wiped values over the sealed ones
  EXPECT_EQ(IdentityVault::Load("idcard"), card);
  // Every file of the data folder: the store, its write-ahead log, the game
  // log (and the analytics file once events are written there).
  eng::Log::Info("flush");
  eng::Log::SetFile("");
  // rfind with position 0 tests for a prefix: the stored value must begin with the sealed mark.
  EXPECT_EQ(eng::Prefs::GetString("idcard").rfind(IdentityVault::C_SealedPrefix, 0), 0u);
  std::vector<std::string> scanned;
  for (const auto& e : fs::directory_iterator(_dir)) {
    const std::string bytes = ReadAll(e.path());
    scanned.push_back(e.path().filename().string());
    EXPECT_EQ(bytes.find(card), std::string::npos) << e.path().filename();
    // The run of digits is searched for by itself too, which catches a card stored without its
    // first letters.
    EXPECT_EQ(bytes.find("0123456789"), std::string::npos) << e.path().filename();
    EXPECT_EQ(bytes.find(name), std::string::npos) << e.path().filename();
  }
  // Guards the scan against passing because the expected files were not in the folder.
  auto has = [&](const std::string& f) { return std::find(scanned.begin(), scanned.end(), f) != scanned.end(); };
  EXPECT_TRUE(has("prefs.sqlite3"));
  EXPECT_TRUE(has("duckbrawl.log"));
  if (eng::Prefs::Store().UsesWal()) {
    EXPECT_TRUE(has("prefs.sqlite3-wal"));
  }
  struct stat st {};
  ASSERT_EQ(::stat(IdentityVault::KeyFilePath().c_str(), &st), 0);
  // Only the owner may read and write the key file; the mask drops the file type bits from the
  // mode.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // The next launch submits the cached identity by itself and passes.
  dbtest::ResetWorld();
  eng::Prefs::Close();
  // With the store reopened and the key forgotten, the identity has to come back from what lies on
  // disk.
  IdentityVault::ForgetKey();
  ASSERT_TRUE(eng::Prefs::Open(_dir));
  _fake.ClearRequests();
  Launch();
  EXPECT_EQ(_passed, 1);
  ASSERT_FALSE(_fake.Requests().empty());
  // The request carries the card in clear, so the sealed value was opened correctly.
  EXPECT_NE(_fake.Requests()[0].Body.find(card), std::string::npos);
  EXPECT_FALSE(AntiAddictionUIMgr::HasInstance());
}

TEST_F(RealNameTest, AnAdultIsRecognisedOnTheNextLaunchWithoutAsking) {
  Answer({.Age = 30});
  Launch();
  Submit("钱一", "SENTINEL9876543210");
  ASSERT_EQ(_passed, 1);
  dbtest::ResetWorld();
  eng::Prefs::Close();
  ASSERT_TRUE(eng::Prefs::Open(_dir));
  _fake.ClearRequests();
  Launch();
  EXPECT_EQ(_passed, 1);
  // The stored adult flag is enough: the relaunch passes without sending the identity again.
  EXPECT_TRUE(_fake.Requests().empty());
  for (const auto& e : fs::directory_iterator(_dir))
    EXPECT_EQ(ReadAll(e.path()).find("SENTINEL9876543210"), std::string::npos) << e.path().filename();
}

}  // namespace
