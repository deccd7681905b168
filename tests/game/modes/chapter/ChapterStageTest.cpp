/*
 * Checks the death stage, its sound cues, the blink and the intro on small objects built here,
 * then the authored stage and intro. Most stage tests invoke the die, relive and over events that
 * SetUp passes to the stage, step frames, and read which stage objects and which window state
 * result. The durations are short and unequal, so a test can look just before and just after each
 * switch. Some tests set the global time scale to 0 to show that the sequence runs in real time,
 * and TearDown puts it back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RawImage.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ModeController.h"
#include "game/modes/chapter/Blink.h"
#include "game/modes/chapter/PveDieStageCtr.h"
#include "game/modes/chapter/PveIntroCtr.h"
#include "game/modes/chapter/PveStageModel.h"
#include "game/modes/chapter/PveStageSound.h"
#include "game/modes/chapter/UIEyelidImage.h"
#include "game/ui/AudioService.h"
#include "game/ui/UIRTImage.h"
#include "game/ui/UIService.h"
#include "support/TestEnv.h"

namespace {

using namespace game;

// A window service with the three states the stage switches to, and the
// stage itself with short, distinct durations.
const char* C_Fixture = R"({"name": "Fixture", "components": [], "children": [
  {"name": "UI", "components": [{"type": "UIService", "StateList": [
     {"StateId": 0, "ShowWndList": [{"ref": "UI/Hud"}]},
     {"StateId": 1, "ShowWndList": [{"ref": "UI/Over"}]},
     {"StateId": 2, "ShowWndList": [{"ref": "UI/Dead"}]}]}],
   "children": [{"name": "Hud", "components": [{"type": "UIWndBase"}]},
                {"name": "Over", "components": [{"type": "UIWndBase"}]},
                {"name": "Dead", "components": [{"type": "UIWndBase"}]}]},
  {"name": "Stage", "components": [{"type": "PveDieStageCtr",
     "_closeEyesGo": {"ref": "Stage/CloseEyes"}, "_closeEyesDuration": 1,
     "_closeEyesSounds": [{"_desc": "blink", "_delayTime": 0, "_clip": "Audios/blink"}],
     "_openEyesGo": {"ref": "Stage/OpenEyes"},
     "_animGoGetCaught": {"ref": "Stage/Caught"}, "_getCaughtDuration": 2,
     "_getCaughtSounds": [{"_desc": "no such cue", "_delayTime": 0, "_clip": "Audios/none_such"}],
     "_animGoWaitForDie": {"ref": "Stage/Wait"},
     "_animGoRelive": {"ref": "Stage/Relive"},
     "_animGoDie": {"ref": "Stage/Die"}, "_dieDuration": 0.5}],
   "children": [{"name": "CloseEyes"}, {"name": "OpenEyes"}, {"name": "Caught"}, {"name": "Wait"},
                {"name": "Relive"}, {"name": "Die"}]}]})";

// Owns the three events as well as the objects, so the events outlive a destroyed stage and their
// listeners can still be counted.
class ChapterStageTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto proto = eng::ObjectBuilder::BuildPrototype(*eng::JsonParse(C_Fixture), "fixture");
    ASSERT_TRUE(proto);
    _root = eng::World::Instantiate(proto->Root());
    // Keeps the prototype for the whole test instead of dropping it when SetUp returns. Moving the
    // pointer leaves the prototype itself where it is.
    _proto = std::move(proto);
    _ui = Go("UI")->GetComponent<UIService>();
    _stage = Go("Stage")->GetComponent<PveDieStageCtr>();
    // The events go in as die, relive, over. They have the same type, so swapping two would
    // compile and play the wrong sequence.
    _stage->Init(_die, _relive, _over, _ui);
    _ui->ShowState(0);
  }
  void TearDown() override {
    // The time scale is global; left at 0 it would stop scaled time for the tests that follow.
    eng::Time::SetTimeScale(1);
    EngineTest::TearDown();
  }
  // The path starts below the fixture's root, as in "Stage/Caught", and must exist, since the
  // result of Find is used unchecked.
  eng::GameObject* Go(const std::string& path) { return _root->GetTransform()->Find(path)->GetGameObject(); }
  // Takes the parents into account: a window counts as off while the whole UI object is off.
  bool On(const std::string& path) { return Go(path)->ActiveInHierarchy(); }
  // Which of the stage objects are on, in field order.
  std::string StageShown() {
    std::string s;
    for (const char* n : {"CloseEyes", "OpenEyes", "Caught", "Wait", "Relive", "Die"})
      if (On(std::string("Stage/") + n)) s += std::string(s.empty() ? "" : ",") + n;
    return s;
  }
  // Adding 0.5 before the cast rounds to the nearest frame; a quotient of 59.999 gives 60 and not
  // 59.
  void StepSeconds(float s) { dbtest::StepFrames(static_cast<int>(s / dbtest::C_FrameTime + 0.5f)); }

  std::unique_ptr<eng::PrototypeSet> _proto;
  eng::GameObject* _root = nullptr;
  UIService* _ui = nullptr;
  PveDieStageCtr* _stage = nullptr;
  eng::Event<> _die, _relive, _over;
};

// The steps last 1 s and 2 s, so the offer is due 3 s after the death. The checks fall at 0.95,
// 1.05, 2.9 and 3.05 s.
TEST_F(ChapterStageTest, DeathShowsTheReviveOfferAfterBothStepsInRealTimeWithTheWindowsOffUntilThen) {
  eng::LogCapture log;
  EXPECT_EQ(StageShown(), "");
  eng::Time::SetTimeScale(0);  // the stage plays on while the game is paused
  _die.Invoke();
  EXPECT_EQ(StageShown(), "CloseEyes");
  EXPECT_FALSE(_ui->GetGameObject()->ActiveSelf());
  StepSeconds(0.95f);
  EXPECT_EQ(StageShown(), "CloseEyes");
  StepSeconds(0.1f);
  EXPECT_EQ(StageShown(), "OpenEyes,Caught");
  // A cue whose clip cannot be found is logged by its description and does not hold up the
  // sequence.
  EXPECT_TRUE(log.Contains(std::string(PveStageSound::C_MissingClipLog) + "no such cue"));
  EXPECT_FALSE(_ui->GetGameObject()->ActiveSelf());
  StepSeconds(1.85f);  // 2.9 s after the death
  EXPECT_NE(_ui->CurUIStateId, 2);
  EXPECT_FALSE(_ui->GetGameObject()->ActiveSelf());
  StepSeconds(0.15f);
  EXPECT_EQ(StageShown(), "Wait");
  EXPECT_EQ(_ui->CurUIStateId, 2);
  EXPECT_TRUE(_ui->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(On("UI/Dead"));
}

TEST_F(ChapterStageTest, ReviveResumesTheHudOnTheNextFramesAndGameOverShowsTheResult) {
  _die.Invoke();
  // Just past the 3 s of the two steps, so the offer is up. Relive and over are invoked from that
  // state.
  StepSeconds(3.1f);
  ASSERT_EQ(_ui->CurUIStateId, 2);
  _relive.Invoke();
  EXPECT_EQ(StageShown(), "Relive");
  // The windows go off again for the revival and return with the HUD state.
  EXPECT_FALSE(_ui->GetGameObject()->ActiveSelf());
  dbtest::StepFrames(2);  // the authored default of 0.01 s
  EXPECT_EQ(StageShown(), "");
  EXPECT_EQ(_ui->CurUIStateId, 0);
  EXPECT_TRUE(On("UI/Hud"));

  // A second death plays the whole sequence again, this time to the end.
  _die.Invoke();
  StepSeconds(3.1f);
  ASSERT_EQ(_ui->CurUIStateId, 2);
  _over.Invoke();
  EXPECT_EQ(StageShown(), "Die");
  EXPECT_FALSE(_ui->GetGameObject()->ActiveSelf());
  // The final death is set to 0.5 s in the fixture.
  StepSeconds(0.55f);
  EXPECT_EQ(StageShown(), "");
  EXPECT_EQ(_ui->CurUIStateId, 1);
  EXPECT_TRUE(On("UI/Over"));
  EXPECT_TRUE(AudioService::Instance()->IsClipCached(PveDieStageCtr::C_FailSound));
}

TEST_F(ChapterStageTest, AStageGoneBeforeItsStepsRunIsLeftAlone) {
  _die.Invoke();
  eng::World::Destroy(Go("Stage"));
  // Longer than the 3 s after which the offer would have come, so both delayed steps have fallen
  // due.
  StepSeconds(3.5f);  // the delayed steps find no stage
  EXPECT_EQ(_ui->CurUIStateId, 0);
  // No listeners remain, so invoking the events later cannot reach the destroyed stage.
  EXPECT_EQ(_die.Count(), 0);
  EXPECT_EQ(_over.Count(), 0);
}

TEST_F(ChapterStageTest, ACueWithADelayPlaysThatLongAfterItsStepAlsoWhilePaused) {
  AudioService* audio = AudioService::Instance();
  ASSERT_TRUE(audio && audio->UISource);
  eng::Time::SetTimeScale(0);
  // The cue is used by itself, without a stage. With a delay of 0.5 s it must be silent at 0.45 s
  // and sound at 0.55 s, with the time scale at 0.
  PveStageSound cue{"test", 0.5f, "Audios/blink"};
  cue.Play();
  StepSeconds(0.45f);
  EXPECT_EQ(audio->UISource->PlayingVoiceCount(), 0);
  StepSeconds(0.1f);
  EXPECT_EQ(audio->UISource->PlayingVoiceCount(), 1);
}

TEST_F(ChapterStageTest, BlinkClosesAndOpensAlongItsKeyframesAndIsOpenWhenSwitchedOff) {
  eng::GameObject* go = eng::GameObject::Create("Eyes");
  // Kept inactive until the image and keyframes are set, so that switching it on starts the blink
  // with its data in place.
  go->SetActive(false);
  auto* img = go->AddComponent<UIEyelidImage>();
  auto* blink = go->AddComponent<Blink>();
  blink->_img = eng::Ref<UIEyelidImage>(img);
  // Each pair is a value and the time taken to reach the next one: from 1 to 0 in 0.2 s, then back
  // to 1 in 0.3 s. The last duration has nothing to lead to.
  blink->_data = {{1, 0.2f}, {0, 0.3f}, {1, 0}};
  auto y = [&] { return img->GetVector(UIEyelidImage::C_ParamName).y; };
  go->SetActive(true);
  EXPECT_FLOAT_EQ(y(), 1);
  EXPECT_EQ(img->GetVector(UIEyelidImage::C_ParamName), eng::Vec4(0.6f, 1, 1, 1));
  StepSeconds(0.1f);
  EXPECT_NEAR(y(), 0.5f, 0.07f);  // halfway closed
  StepSeconds(0.1f);
  EXPECT_NEAR(y(), 0, 0.07f);
  StepSeconds(0.15f);
  // 0.35 s in all, which is 0.15 s into the 0.3 s of opening and so halfway again.
  EXPECT_NEAR(y(), 0.5f, 0.07f);  // opening, slower
  StepSeconds(0.2f);
  // At 0.55 s the 0.5 s of keyframes are over. The comparison is exact because the blink must
  // settle on the last value, not on one near it.
  EXPECT_FLOAT_EQ(y(), 1);  // ends exactly at the last value

  blink->_data = {{0.25f, 0}};  // one keyframe only sets it
  go->SetActive(false);
  EXPECT_FLOAT_EQ(y(), 1);
  go->SetActive(true);
  // Switching off had set the value to 1, so 0.25 shows that the single keyframe is applied on
  // each switching on.
  EXPECT_FLOAT_EQ(y(), 0.25f);
  go->SetActive(false);
  EXPECT_FLOAT_EQ(y(), 1);
}

TEST_F(ChapterStageTest, IntroSwapsItsObjectsForItsLengthInRealTime) {
  eng::GameObject* fight = eng::GameObject::Create("FightOnly");
  eng::GameObject* card = eng::GameObject::Create("IntroOnly");
  eng::GameObject* go = eng::GameObject::Create("Intro");
  // Inactive while its fields are filled, because the card is to be hidden as soon as the intro
  // becomes active.
  go->SetActive(false);
  auto* intro = go->AddComponent<PveIntroCtr>();
  intro->_needToHideGos = {eng::Ref<eng::GameObject>(fight)};
  intro->_needToShowGos = {eng::Ref<eng::GameObject>(card)};
  intro->_duration = 2;
  intro->_bgm = "Musics/intro";
  go->SetActive(true);
  EXPECT_FALSE(card->ActiveSelf());  // hidden from the start

  eng::Time::SetTimeScale(0);
  // The return value is the length of the intro, so a caller can tell how long to wait.
  EXPECT_FLOAT_EQ(intro->PlayIntro(), 2);
  EXPECT_FALSE(fight->ActiveSelf());
  EXPECT_TRUE(card->ActiveSelf());
  AudioService* audio = AudioService::Instance();
  ASSERT_TRUE(audio->MusicSource->Clip());
  EXPECT_EQ(audio->MusicSource->Clip()->Name(), "intro");
  StepSeconds(1.9f);
  EXPECT_TRUE(card->ActiveSelf());
  // 2.05 s after the start, just past the length of 2 s; the objects swap back and the fight music
  // takes over.
  StepSeconds(0.15f);
  EXPECT_TRUE(fight->ActiveSelf());
  EXPECT_FALSE(card->ActiveSelf());
  EXPECT_EQ(audio->MusicSource->Clip()->Name(), PveIntroCtr::C_FightMusic);
}

// The authored stage and intro build, reference all their parts and hide them.
TEST_F(ChapterStageTest, TheAuthoredStageAndIntroAreComplete) {
  // Set up before anything is instantiated, so errors logged during the building are caught too.
  eng::LogCapture log;
  eng::GameObject* stageGo = eng::Resources::Instantiate("PveStage/PveDieStage");
  ASSERT_TRUE(stageGo);
  auto* stage = stageGo->GetComponent<PveDieStageCtr>();
  ASSERT_TRUE(stage);
  for (auto* r : {&stage->_closeEyesGo, &stage->_openEyesGo, &stage->_animGoGetCaught, &stage->_animGoWaitForDie,
                  &stage->_animGoRelive, &stage->_animGoDie})
    EXPECT_TRUE(r->Get());
  for (auto* list : {&stage->_closeEyesSounds, &stage->_getCaughtSounds, &stage->_dieSounds})
    for (const auto& cue : *list) EXPECT_TRUE(eng::Resources::Load<eng::AudioClip>(cue._clip)) << cue._clip;
  // The search includes inactive objects, since the stage keeps its moments hidden until they
  // play.
  auto* blink = stage->_closeEyesGo->GetComponentInChildren<Blink>(true);
  ASSERT_TRUE(blink);
  EXPECT_TRUE(blink->_img.Get());
  float blinkLength = 0;
  for (const auto& k : blink->_data) blinkLength += k.Duration;
  // The keyframes have to fill the closing step exactly: a longer blink would be cut off by the
  // next step, and a shorter one would leave the eyes resting at its last value.
  EXPECT_NEAR(blinkLength, stage->_closeEyesDuration, 1e-4f);

  eng::GameObject* introGo = eng::Resources::Instantiate("PveStage/PveIntro");
  ASSERT_TRUE(introGo);
  auto* intro = introGo->GetComponent<PveIntroCtr>();
  ASSERT_TRUE(intro);
  EXPECT_GT(intro->_duration, 0);
  EXPECT_TRUE(eng::Resources::Load<eng::AudioClip>(intro->_bgm));
  for (const auto& go : intro->_needToShowGos) EXPECT_FALSE(go->ActiveSelf());
  // Gives the new objects two frames to run their first updates before the log is judged.
  dbtest::StepFrames(2);
  EXPECT_FALSE(log.ContainsError("")) << "errors while building the stage";
}

// A chapter controller with nothing but a player.
class StagePlayerMode : public ModeController {
 public:
  // Assigned after the component has been added, so Master gives null until then.
  ActorRoot* Player = nullptr;
  void Awake() override { Publish(ModeKind::Chapter); }
  ActorRoot* Master() const override { return Player; }
  bool IsLevelRunning() const override { return true; }
};

// The caught, waiting, revive and final moments show the player's own model
// (a copy of its skin in the stage's pictures) in each moment's pose, not a
// flat stand-in, and the ducks round it are duck models; each copy lives
// while its moment shows.
TEST_F(ChapterStageTest, TheStagesMomentsShowThePlayersOwnModelInTheirPoses) {
  auto* playerGo = eng::GameObject::Create("Player");
  auto* player = playerGo->AddComponent<ActorRoot>();
  player->AType = ActorType::Master;
  // The player needs a skin before a moment is shown, as that skin is what the stage copies.
  player->SwitchSkin(101, false, 1);
  ASSERT_TRUE(player->SkinLink);
  eng::GameObject::Create("Mode")->AddComponent<StagePlayerMode>()->Player = player;
  auto* stage = eng::Resources::Instantiate("PveStage/PveDieStage")->GetComponent<PveDieStageCtr>();
  ASSERT_TRUE(stage);
  // Separate from the fixture's events, so the fixture's own small stage takes no part in this
  // test.
  eng::Event<> die, relive, over;
  stage->Init(die, relive, over, _ui);
  // Pointers to members let one loop visit four fields of the stage, each paired with the
  // animation state its model must be in.
  const std::pair<eng::Ref<eng::GameObject> PveDieStageCtr::*, const char*> moments[] = {
      {&PveDieStageCtr::_animGoGetCaught, "behit1"}, {&PveDieStageCtr::_animGoWaitForDie, "dying"},
      {&PveDieStageCtr::_animGoRelive, "home"}, {&PveDieStageCtr::_animGoDie, "dying"}};
  for (auto [field, pose] : moments) {
    eng::GameObject* moment = (stage->*field).Get();
    ASSERT_TRUE(moment);
    SCOPED_TRACE(moment->Name());
    auto* model = moment->GetComponentInChildren<PveStageModel>(true);
    ASSERT_TRUE(model) << "a picture of the player's model";
    // Switched on directly instead of through an event, so each moment is checked alone and
    // without waiting for the steps before it.
    moment->SetActive(true);
    dbtest::StepFrames(1);
    eng::GameObject* copy = model->ModelCopy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Layer(), UIRTImage::C_StageLayer);
    auto* anim = copy->GetComponentInChildren<eng::Animator>(true);
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->GetCurrentStateInfo(0).Name, pose);
    // The stage also plays while the game is paused, when an animator on scaled time would stand
    // still.
    EXPECT_TRUE(anim->UnscaledTime);
    EXPECT_TRUE(model->GetComponent<eng::RawImage>()->Enabled());
    // Every figure of the moment is a model: the ducks too.
    std::vector<eng::Ref<eng::GameObject>> kept;
    for (auto* figure : moment->GetComponentsInChildren<PveStageModel>(true)) {
      EXPECT_TRUE(figure->ModelCopy()) << figure->GetGameObject()->Name();
      // Held as Ref and not as a plain pointer, because a Ref can be tested after its object has
      // been destroyed.
      kept.emplace_back(figure->ModelCopy());
    }
    moment->SetActive(false);
    dbtest::StepFrames(1);
    for (auto& k : kept) EXPECT_FALSE(k) << "the copies go with their moment";
  }
  // A single child means that the skin was copied, not moved into the picture, and that no copy
  // was left on the player.
  EXPECT_EQ(player->GetTransform()->ChildCount(), 1) << "the player keeps its own skin";
}

}  // namespace
