/*
 * Runs RealNameFormPlayer against the real-name screens and records what it submits in place of
 * the service. Each form test opens the form with StartReName and steps frames while the player
 * component finds, fills and submits it. The tests then compare the recorded entries, the log
 * lines and the quit request. The identity is held in static fields, so it is set before the form
 * opens and cleared afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiTestHelpers.h"
#include "game/autoplay/RealNameFormPlayer.h"
#include "game/compliance/AntiAddictionUIMgr.h"
#include "support/TestEnv.h"

namespace {

using namespace game;

// Both values contain pieces that should turn up nowhere else, so that a search of the log shows
// any leak. The name has 4 characters and the id 8 + 10 = 18, which fixes the number of stars
// expected.
const std::string kName = "哨兵甲乙";
const std::string kId = "SENTINEL0123456789";

// The real-name screens on their template, with the confirm button wired to
// a recorder instead of the service.
class RealNameFormPlayerTest : public dbtest::EngineTest {
 protected:
  struct Sent {
    std::string Name, Id, User;
    double At;
  };

  // SendUserInfo is replaced after Init and before the player component exists, so no submission
  // can get past the recorder.
  void SetUp() override {
    EngineTest::SetUp();
    eng::EventSystem::Reset();
    eng::Application::ResetQuit();
    _ui = AntiAddictionUIMgr::GetInstance();
    _ui->Init("uid-7");
    _ui->SendUserInfo = [this](const std::string& n, const std::string& c, const std::string& u) {
      _sent.push_back({n, c, u, eng::Time::RealtimeSinceStartup()});
      // The refusal arrives inside the submitting call itself, the quickest answer a service could
      // give.
      if (_refuse) _ui->OnRealNameParamFail("身份证信息错误！");
    };
    eng::GameObject::Create("AutoPlayer")->AddComponent<RealNameFormPlayer>();
  }
  // The identity and the quit request outlive the test object; left in place, they would carry
  // over into the next test.
  void TearDown() override {
    RealNameFormPlayer::S_Name.clear();
    RealNameFormPlayer::S_Id.clear();
    eng::Application::ResetQuit();
    EngineTest::TearDown();
  }

  uitest::ScreenScope _screen{1080, 1920};
  AntiAddictionUIMgr* _ui = nullptr;
  std::vector<Sent> _sent;
  bool _refuse = false;
};

TEST_F(RealNameFormPlayerTest, FillsTheFormKeyByKeyAndSubmitsOnceWithTheLogShowingOnlyStars) {
  ASSERT_TRUE(RealNameFormPlayer::SetIdentity(kName + "," + kId));
  int cardKeys = 0;
  // Counts changes of the field: 18 for an 18-character id means one key each, where a paste would
  // give 1. The subscription is kept in a local so that it lasts through the test.
  eng::Subscription keys = _ui->InputCard->OnValueChanged.Subscribe([&](const std::string&) { ++cardKeys; });
  eng::LogCapture log;
  dbtest::StepFrames(20);
  EXPECT_TRUE(_sent.empty()) << "nothing before the form shows";
  _ui->StartReName();
  ASSERT_TRUE(dbtest::StepUntil([&] { return !_sent.empty(); }, 800));
  // No answer shows (the service is slow): it is not pressed again.
  dbtest::StepFrames(static_cast<int>(3 * RealNameFormPlayer::C_RetryAfter / dbtest::C_FrameTime));

  ASSERT_EQ(_sent.size(), 1u);
  EXPECT_EQ(_sent[0].Name, kName);
  EXPECT_EQ(_sent[0].Id, kId);
  EXPECT_EQ(_sent[0].User, "uid-7");
  EXPECT_EQ(cardKeys, 18);  // one key at a time, as typed

  std::vector<std::string> said;
  for (const auto& l : log.Lines()) {
    EXPECT_EQ(l.Text.find("SENTINEL"), std::string::npos) << l.Text;
    EXPECT_EQ(l.Text.find("0123456789"), std::string::npos) << l.Text;
    EXPECT_EQ(l.Text.find("兵"), std::string::npos) << l.Text;
    // Searching from position 0 only makes this a test for the prefix. The lines are then compared
    // as a whole list, so an extra, missing or reordered step fails too.
    if (l.Text.rfind("autoplay: ", 0) == 0) said.push_back(l.Text);
  }
  const std::vector<std::string> expected = {
      "autoplay: tap InputName (the name field)",
      "autoplay: typed **** into InputName (the name)",
      "autoplay: tap InputCard (the id field)",
      "autoplay: typed ****************** into InputCard (the id number)",
      "autoplay: tap Btn_define (submit the identity, 1 of 3)",
  };
  EXPECT_EQ(said, expected);
}

TEST_F(RealNameFormPlayerTest, ARefusedIdentityIsPressedAgainAfterTheLockOutThenItGivesUp) {
  ASSERT_TRUE(RealNameFormPlayer::SetIdentity(kName + "," + kId));
  _refuse = true;
  eng::LogCapture log;
  _ui->StartReName();
  // Turns seconds into frames: for each submission the retry wait plus 2 s of slack for finding
  // and filling the form.
  const int limit = static_cast<int>(RealNameFormPlayer::C_Submissions * (RealNameFormPlayer::C_RetryAfter + 2) /
                                     dbtest::C_FrameTime);
  ASSERT_TRUE(dbtest::StepUntil([] { return eng::Application::QuitRequested(); }, limit));

  ASSERT_EQ(_sent.size(), static_cast<size_t>(RealNameFormPlayer::C_Submissions));
  for (size_t i = 0; i < _sent.size(); ++i) {
    EXPECT_EQ(_sent[i].Name, kName) << i;  // the fields keep their entries
    EXPECT_EQ(_sent[i].Id, kId) << i;
    if (i > 0) {
      EXPECT_GE(_sent[i].At - _sent[i - 1].At, RealNameFormPlayer::C_RetryAfter) << i;
    }
  }
  // One tap on the name field for three submissions: a retry presses the button again and doesn't
  // retype.
  EXPECT_EQ(log.Count("autoplay: tap InputName"), 1);
  EXPECT_TRUE(log.Contains("autoplay: the real-name form kept the identity 3 times, stopping"));
}

TEST_F(RealNameFormPlayerTest, WithoutAnIdentityItOnlySaysSoAndOnTheMinorsNoticeItQuits) {
  eng::LogCapture log;
  _ui->StartReName();
  dbtest::StepFrames(200);
  EXPECT_TRUE(_sent.empty());
  // The form is open for all 200 frames, yet the message may appear only once.
  EXPECT_EQ(log.Count("autoplay: sees the real-name form, has no identity to enter"), 1);
  EXPECT_EQ(eng::EventSystem::CurrentSelectedGameObject(), nullptr);  // no field touched

  _ui->IsOnChild();
  ASSERT_TRUE(dbtest::StepUntil([] { return eng::Application::QuitRequested(); }, 100));
  EXPECT_TRUE(log.Contains("autoplay: tap Btn_quitGame (the minors' notice: quit)"));
}

// Needs no fixture, as SetIdentity only touches the two static fields. Both hold "before" at the
// start of each case, so a refused value that changed even one of them would show. Spaces around
// the parts are trimmed before the check for emptiness, which is why a lone space after the comma
// is refused, and a second comma is refused too.
TEST(RealNameFormPlayerIdentityTest, TakesNameCommaIdAndRefusesAnythingElseWithoutChange) {
  struct Case {
    std::string Value;
    bool Ok;
    std::string Name, Id;
  };
  const std::vector<Case> cases = {
      {"张三,110101199001011234", true, "张三", "110101199001011234"},
      {" 李四 , 11010119900101123X ", true, "李四", "11010119900101123X"},
      {"no comma", false, "", ""},
      {",110101199001011234", false, "", ""},
      {"王五,", false, "", ""},
      {"王五, ", false, "", ""},
      {"a,b,c", false, "", ""},
  };
  for (const Case& c : cases) {
    RealNameFormPlayer::S_Name = "before";
    RealNameFormPlayer::S_Id = "before";
    EXPECT_EQ(RealNameFormPlayer::SetIdentity(c.Value), c.Ok) << c.Value;
    EXPECT_EQ(RealNameFormPlayer::S_Name, c.Ok ? c.Name : "before") << c.Value;
    EXPECT_EQ(RealNameFormPlayer::S_Id, c.Ok ? c.Id : "before") << c.Value;
  }
  // Leaves no identity behind for tests that expect to start without one.
  RealNameFormPlayer::S_Name.clear();
  RealNameFormPlayer::S_Id.clear();
}

}  // namespace
