/*
 * Runs the audio service inside a stepped engine world and reads the results from its sources, the
 * stored preferences and the global listener. Most tests copy a small service from a JSON fixture;
 * the last one takes the shared instance instead. Sounds take different routes: music and
 * interface sounds have a source of their own, positioned sounds borrow from a pool of three, and
 * actors bring their own source. Loudness is followed from the service's volumes through the
 * source volumes to the gain that is left once the listener has had its say.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "game/ui/AudioService.h"
#include "game/ui/UIButton.h"
#include "support/TestEnv.h"

using namespace eng;
using game::AudioService;

namespace {

// A service like the shipped one, with a pool of three positioned sources.
const char* C_Fixture = R"({"name": "Audio", "components": [
  {"type": "AudioListener"},
  {"type": "AudioService",
   "MusicSource": {"ref": "Music", "component": "AudioSource"},
   "UISource": {"ref": "UI", "component": "AudioSource"},
   "DynSourceList": [{"ref": "D0", "component": "AudioSource"}, {"ref": "D1", "component": "AudioSource"},
                     {"ref": "D2", "component": "AudioSource"}]}],
  "children": [{"name": "Music", "components": [{"type": "AudioSource"}]},
               {"name": "UI", "components": [{"type": "AudioSource"}]},
               {"name": "D0", "components": [{"type": "AudioSource", "SpatialBlend": 1}]},
               {"name": "D1", "components": [{"type": "AudioSource", "SpatialBlend": 1}]},
               {"name": "D2", "components": [{"type": "AudioSource", "SpatialBlend": 1}]}]})";

// Volumes live in the preferences and in a static listener, both shared between tests, so they are
// reset before and after each one.
class AudioServiceTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Prefs::DeleteKey(AudioService::MusicVolumeKey);
    Prefs::DeleteKey(AudioService::SFXVolumeKey);
    AudioListener::SetVolume(1);
    // Built once per test and kept as a member, because NewService copies from its root each time.
    _proto = ObjectBuilder::BuildPrototype(*JsonParse(C_Fixture), "fixture");
  }
  void TearDown() override {
    EngineTest::TearDown();
    AudioListener::SetVolume(1);
    // Deleted after the engine's teardown, so values a service stored up to then do not reach the
    // next test.
    Prefs::DeleteKey(AudioService::MusicVolumeKey);
    Prefs::DeleteKey(AudioService::SFXVolumeKey);
  }
  AudioService* NewService() { return World::Instantiate(_proto->Root())->GetComponent<AudioService>(); }
  // Counts what the sources themselves report, as a check on the service's own FreeDynSourceCount.
  static int PlayingDyn(AudioService* s) {
    int n = 0;
    for (auto& d : s->DynSourceList) n += d->IsPlaying() ? 1 : 0;
    return n;
  }
  // A source on a separate object, outside the service, as an actor would pass in.
  AudioSource* ActorSource() { return GameObject::Create("duck")->AddComponent<AudioSource>(); }

  std::unique_ptr<PrototypeSet> _proto;
};

}  // namespace

TEST_F(AudioServiceTest, StoredVolumesAreAppliedAndWrittenBackWhenDestroyed) {
  struct Case {
    bool Stored;
    float Music, Sfx;          // in the store
    float WantMusic, WantSfx;  // as the service reads them
  };
  // The defaults row must come first, while the keys are still absent; its zeros are never stored.
  // In the last row 7.5 is cut to 1 and -2 is raised to 0.
  const Case cases[] = {
      {false, 0, 0, 0.5f, 1.0f},      // defaults
      {true, 0.2f, 0, 0.2f, 0},
      {true, 7.5f, -2, 1, 0},         // a damaged store stays within [0, 1]
  };
  for (auto& c : cases) {
    if (c.Stored) {
      Prefs::SetFloat(AudioService::MusicVolumeKey, c.Music);
      Prefs::SetFloat(AudioService::SFXVolumeKey, c.Sfx);
    }
    auto* s = NewService();
    EXPECT_FLOAT_EQ(s->MusicVolume, c.WantMusic);
    EXPECT_FLOAT_EQ(s->SFXVolume, c.WantSfx);
    EXPECT_FLOAT_EQ(s->MusicSource->Volume, c.WantMusic);
    EXPECT_FLOAT_EQ(s->UISource->Volume, c.WantSfx);
    EXPECT_EQ(s->Listener.Get(), s->GetComponent<AudioListener>());
    EXPECT_EQ(s->RootTf, s->GetTransform());
    // Destroyed at once, so the old service is gone before the next row is stored and read.
    World::DestroyImmediate(s->GetGameObject());
  }
  // Settings change the volumes and the store at once: a killed game keeps
  // them (no end of the service comes).
  auto* s = NewService();
  s->SetMusicVolume(0);
  s->SetSFXVolume(0.25f);
  EXPECT_FLOAT_EQ(s->MusicSource->Volume, 0);
  for (auto& d : s->DynSourceList) EXPECT_FLOAT_EQ(d->Volume, 0.25f);
  // The fallback of -1 lies outside the volume range, so a stored 0 cannot be mistaken for an
  // absent key.
  EXPECT_FLOAT_EQ(Prefs::GetFloat(AudioService::MusicVolumeKey, -1), 0);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(AudioService::SFXVolumeKey, -1), 0.25f);
  World::DestroyImmediate(s->GetGameObject());
  // Read again after the service has ended: its destruction must leave the same values behind.
  EXPECT_FLOAT_EQ(Prefs::GetFloat(AudioService::MusicVolumeKey, -1), 0);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(AudioService::SFXVolumeKey, -1), 0.25f);
}

TEST_F(AudioServiceTest, MissingClipIsNotCachedAndIsLookedUpAgain) {
  std::string dir = dbtest::TempDir("assets");
  std::string old = Resources::Root();
  // An empty folder as root means no clip can be found until the test writes one.
  Resources::SetRoot(dir);
  auto* s = NewService();
  s->PlayUIAudio("late");
  EXPECT_EQ(s->UISource->PlayingVoiceCount(), 0);
  EXPECT_FALSE(s->IsClipCached("late"));
  auto* duck = ActorSource();
  // The same miss through an actor's source must play nothing either.
  s->PlayByAudioCtrOneShort(duck, "late");
  EXPECT_EQ(duck->PlayingVoiceCount(), 0);

  std::filesystem::create_directories(dir + "/Sounds/Audios");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // next lookup reads it.
  std::ofstream(dir + "/Sounds/Audios/late.json") << R"({"voices": [{"freq": 300, "duration": 0.1}]})";
  s->PlayUIAudio("late");
  // Put back before the checks, so a failing one cannot leave the shared root on the temporary
  // folder.
  Resources::SetRoot(old);
  EXPECT_EQ(s->UISource->PlayingVoiceCount(), 1);
  EXPECT_TRUE(s->IsClipCached("late"));
  // Cached: found again with the file gone from the (now other) root.
  EXPECT_TRUE(s->GetClip("late"));
}

TEST_F(AudioServiceTest, FourthPositionedSoundIsDroppedWhileThreePlay) {
  auto* s = NewService();
  const Vec3 spots[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  // Three calls use up the pool and the fourth finds no free source. It must be dropped without
  // taking over one that is playing.
  for (auto p : spots) s->PlayOneAudoiByPosition("xigua", p);
  EXPECT_EQ(PlayingDyn(s), 3);
  EXPECT_EQ(s->FreeDynSourceCount(), 0);
  for (int i = 0; i < 3; ++i) {
    // Sources are handed out in list order, and the first still stands at its own spot, so the
    // fourth sound moved nothing.
    EXPECT_EQ(s->DynSourceList[static_cast<size_t>(i)]->GetTransform()->Position(), spots[i]);
    EXPECT_EQ(s->DynSourceList[static_cast<size_t>(i)]->Clip()->Name(), "xigua");
  }
  // Back in the pool, clip cleared, once the clip's length has passed (in
  // real time, so a paused game still frees them).
  const float len = s->GetClip("xigua")->Length();
  const double t0 = Time::UnscaledTime();
  // Scaled time now stands still, so a source freed by game time would never come back.
  Time::SetTimeScale(0);
  ASSERT_TRUE(dbtest::StepUntil([&] { return s->FreeDynSourceCount() == 3; }, 100));
  // The allowance of 0.05 is two frames at 40 to the second, since a source can be freed only when
  // a frame is stepped.
  EXPECT_NEAR(Time::UnscaledTime() - t0, len, 0.05);
  // Time scale is global, so it is restored as soon as the wait is over.
  Time::SetTimeScale(1);
  EXPECT_EQ(PlayingDyn(s), 0);
  for (auto& d : s->DynSourceList) EXPECT_FALSE(d->Clip());
  // Positioned sounds play even with effects off, silently.
  s->SetSFXVolume(0);
  // Unlike the actor calls, this one still takes a source at volume 0.
  s->PlayOneAudoiByPosition("zhuantou", {0, 0, 1});
  EXPECT_EQ(PlayingDyn(s), 1);
  EXPECT_EQ(s->FreeDynSourceCount(), 2);
  s->PlayOneAudoiByPosition("no_such_sound", {0, 0, 1});
  EXPECT_EQ(s->FreeDynSourceCount(), 2);  // a missing clip takes no source
}

TEST_F(AudioServiceTest, EffectsOffStopsActorSoundsAndSilencesInterfaceSounds) {
  auto* s = NewService();
  auto* duck = ActorSource();
  // At volume 0 the three actor calls leave before the clip is looked up, while an interface sound
  // still starts a voice and plays it at gain 0.
  s->SetSFXVolume(0);
  s->PlayByAudioCtrOneShort(duck, "yazishouji1");
  s->PlayByAudioCtr(duck, "zhuganchushou");
  s->PlayByAudioCtrLoop(duck, "zhuganchushou");
  EXPECT_EQ(duck->PlayingVoiceCount(), 0);
  EXPECT_FALSE(s->IsClipCached("yazishouji1"));  // not even looked up
  s->PlayUIAudio("heart");
  EXPECT_EQ(s->UISource->PlayingVoiceCount(), 1);
  EXPECT_EQ(s->UISource->CurrentGain(), 0.f);

  s->SetSFXVolume(0.6f);
  // A value unlike the service's, so the check for 0.6 below proves that playing copies the
  // effects volume onto the actor's source.
  duck->SetVolume(0.1f);
  s->PlayByAudioCtrOneShort(duck, "yazishouji1");
  s->PlayByAudioCtrOneShort(duck, "yazishouji2");
  EXPECT_EQ(duck->PlayingVoiceCount(), 2);  // overlapping
  EXPECT_FLOAT_EQ(duck->Volume, 0.6f);
  // Looping is seen in two ways: the flag is set, and the source still plays a second later.
  s->PlayByAudioCtrLoop(duck, "zhuganchushou");
  EXPECT_TRUE(duck->IsPlaying());
  EXPECT_TRUE(duck->Loop);
  dbtest::StepFrames(40);  // a second, far past the swing's length
  EXPECT_TRUE(duck->IsPlaying());
  // A plain play on the same source must clear the loop flag the call before set; otherwise the
  // sound would never end.
  s->PlayByAudioCtr(duck, "zhuganchushou");
  EXPECT_FALSE(duck->Loop);
  dbtest::StepFrames(40);
  EXPECT_FALSE(duck->IsPlaying());
  // Nothing is compared here: the call just has to return without using the null source.
  s->PlayByAudioCtr(nullptr, "zhuganchushou");  // an actor without a source
}

TEST_F(AudioServiceTest, ButtonsPlayThroughTheInterfaceSource) {
  auto* s = NewService();
  // The button class reaches sound through this static handler, not through a service it knows.
  // The assertion keeps an unset handler from being called below.
  ASSERT_TRUE(game::UIButton::PlayAudioHandler);
  game::UIButton::PlayAudioHandler("click");
  EXPECT_EQ(s->UISource->PlayingVoiceCount(), 1);
  EXPECT_TRUE(s->IsClipCached("click"));
  World::DestroyImmediate(s->GetGameObject());
  game::UIButton::PlayAudioHandler("click");  // a gone service plays nothing and breaks nothing
}

TEST_F(AudioServiceTest, MuteGoesThroughTheListenerAndLeavesTheVolumes) {
  auto* s = NewService();
  s->SetMusicVolume(0.5f);
  s->PlayBgMusic("yazibgm");
  ASSERT_TRUE(s->MusicSource->IsPlaying());
  // Gain is the source volume times the listener volume, here 0.5 times 1. Muting makes it 0.5
  // times 0, with the source volume left as it was.
  EXPECT_FLOAT_EQ(s->MusicSource->CurrentGain(), 0.5f);
  s->EnterMute();
  EXPECT_EQ(AudioListener::Volume(), 0.f);
  EXPECT_EQ(s->MusicSource->CurrentGain(), 0.f);
  EXPECT_FLOAT_EQ(s->MusicVolume, 0.5f);
  EXPECT_FLOAT_EQ(s->SFXVolume, 1.f);
  EXPECT_FLOAT_EQ(s->MusicSource->Volume, 0.5f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(AudioService::MusicVolumeKey, -1), 0.5f);
  // The effects volume was never set in this test, so its key would exist only if muting had
  // stored something.
  EXPECT_FALSE(Prefs::HasKey(AudioService::SFXVolumeKey));
  s->ExitMute();
  EXPECT_EQ(AudioListener::Volume(), 1.f);
  // Nothing had to be remembered for this: with the listener back at 1, the untouched source
  // volume gives 0.5 again.
  EXPECT_FLOAT_EQ(s->MusicSource->CurrentGain(), 0.5f);
}

TEST_F(AudioServiceTest, BackgroundMusicLoopsPausesAndResumes) {
  auto* s = NewService();
  s->PlayBgMusic("home");
  ASSERT_TRUE(s->MusicSource->Clip());
  EXPECT_EQ(s->MusicSource->Clip()->Name(), "home");
  EXPECT_TRUE(s->MusicSource->Loop);
  // Eight frames at 40 to the second play 0.2 seconds of the music.
  dbtest::StepFrames(8);
  s->PauseBgMusic(true);
  EXPECT_FALSE(s->MusicSource->IsPlaying());
  // Eight more frames pass while paused. They must not count, so the position after resuming is
  // 0.2 and not 0.4.
  dbtest::StepFrames(8);
  s->PauseBgMusic(false);
  EXPECT_TRUE(s->MusicSource->IsPlaying());
  EXPECT_NEAR(s->MusicSource->Time(), 0.2f, 1e-3f);  // went on where it paused
  // An unknown name leaves the current music in place instead of clearing the source.
  s->PlayBgMusic("no_such_music");
  EXPECT_EQ(s->MusicSource->Clip()->Name(), "home");
  EXPECT_FALSE(s->IsClipCached("home"));  // music is not in the clip cache
  // The other overload takes a clip directly, here one fetched through the service's clip lookup.
  s->PlayBgMusic(s->GetClip("Lv_Win"));
  EXPECT_EQ(s->MusicSource->Clip()->Name(), "Lv_Win");
}

TEST_F(AudioServiceTest, InstanceComesFromTheTemplateAndSurvivesSceneLoads) {
  // HasInstance asks without creating anything, while Instance() makes the service on first use. A
  // service left over here would hide whether that works.
  ASSERT_FALSE(AudioService::HasInstance());
  AudioService* s = AudioService::Instance();
  ASSERT_TRUE(s);
  EXPECT_EQ(AudioService::Instance(), s);
  // An index of -1 ties the object to no scene, so unloading the current one below leaves it
  // alive.
  EXPECT_EQ(s->GetGameObject()->SceneIndex(), -1);
  EXPECT_TRUE(s->MusicSource);
  EXPECT_TRUE(s->UISource);
  // The template may hold a larger pool than the fixture's three, so this is a lower bound.
  EXPECT_GE(s->FreeDynSourceCount(), 3);
  EXPECT_TRUE(s->Listener);
  World::UnloadScene(World::CurrentScene());
  EXPECT_EQ(AudioService::Instance(), s);
  // Destroying the object must also clear the shared instance, or later callers would be handed a
  // dead service.
  World::DestroyImmediate(s->GetGameObject());
  EXPECT_FALSE(AudioService::HasInstance());
}
