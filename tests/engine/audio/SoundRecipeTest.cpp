/*
 * Renders sound recipes from JSON and judges the samples by measurement instead of against stored
 * waveforms: RMS for loudness, rising zero crossings for pitch and the sample count for length.
 * Sample positions in the tests assume 44100 Hz, so 4410 samples are 0.1 s. Other tests cover note
 * names and the reasons given for refused recipes. The last one loads finished clips by name
 * through Resources and checks their level, length and loop seam.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/resources/Resources.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

// Covers from up to but not including to. The range must not be empty, or the division is by zero,
// and to must not exceed the sample count. The sum is kept in double so that tens of thousands of
// small squares do not lose precision.
float Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

// A plain tone crosses upwards once a cycle, so the count over one second is its frequency. Zero
// counts as the upper side, so a run such as -1, 0, 1 is counted once. A cycle cut by the edge of
// the range may be missed.
int RisingZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0 && s[i] >= 0) ? 1 : 0;
  return n;
}

// For literals known to be valid JSON, as the parse result is dereferenced unchecked.
Json J(const char* text) { return *JsonParse(text); }

}  // namespace

TEST(SoundRecipeTest, SineHasItsPitchLevelAndLength) {
  auto r = SoundRecipe::Render(J(R"({"voices": [{"wave": "sine", "freq": 440, "duration": 1,
      "attack": 0, "decay": 0, "sustain": 1, "release": 0.25, "gain": 0.5}]})"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->SampleRate, 44100);
  // The release is added after the duration: 1 s held plus 0.25 s of fading.
  EXPECT_NEAR(r->Length(), 1.25f, 1e-3f);
  // Held part: a 0.5 sine has an RMS of 0.5 / sqrt(2) and 440 cycles a second.
  EXPECT_NEAR(Rms(r->Samples, 0, 44100), 0.3536f, 0.003f);
  EXPECT_NEAR(RisingZeroCrossings(r->Samples, 0, 44100), 440, 2);
  // The release fades out to silence.
  EXPECT_LT(std::fabs(r->Samples.back()), 0.01f);
  // The release is 11025 samples long. Its last 2025 must be quieter than its first 2000, which
  // shows a fade and not a sudden stop.
  EXPECT_LT(Rms(r->Samples, 44100 + 9000, r->Samples.size()), Rms(r->Samples, 44100, 44100 + 2000));
}

TEST(SoundRecipeTest, PitchSweepRisesAndNoiseIsSeeded) {
  auto sweep = SoundRecipe::Render(J(R"({"voices": [{"freq": 200, "freqEnd": 800, "duration": 1, "release": 0}]})"));
  ASSERT_TRUE(sweep);
  int early = RisingZeroCrossings(sweep->Samples, 0, 4410);
  // The last tenth of the second, from 0.9 s on.
  int late = RisingZeroCrossings(sweep->Samples, 39690, 44100);
  EXPECT_NEAR(early, 21, 3);  // about 200 Hz over 0.1 s
  EXPECT_NEAR(late, 78, 4);   // about 780 Hz at the end
  const char* noise = R"({"voices": [{"wave": "noise", "duration": 0.2, "seed": 5}]})";
  auto a = SoundRecipe::Render(J(noise));
  auto b = SoundRecipe::Render(J(noise));
  ASSERT_TRUE(a && b);
  // The same seed must give identical samples, so they are compared exactly.
  EXPECT_EQ(a->Samples, b->Samples);
  // Two silent renders would be equal as well, so the noise must also be loud.
  EXPECT_GT(Rms(a->Samples, 0, a->Samples.size()), 0.3f);
}

TEST(SoundRecipeTest, LoopingSequenceLastsExactlyItsGridAndWrapsTails) {
  // 120 bpm, 2 steps a beat: 0.25 s a step, 8 steps = 2 s. The last note's
  // release runs past the end and must sound again at the start.
  auto r = SoundRecipe::Render(J(R"({"sequence": {"bpm": 120, "stepsPerBeat": 2, "loop": true,
      "tracks": [{"instrument": {"wave": "triangle", "release": 0.2}, "notes": ". . . . . . . C5"},
                 {"instrument": {"wave": "sine"}, "notes": "C3 - - - | . . . ."}]}})"));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->Loop);
  // 2 s at 44100 Hz. A release appended to the end would make it 97020 samples and break the
  // loop's timing.
  EXPECT_EQ(r->Samples.size(), 88200u);
  // The bass holds 4 steps then rests; the wrapped C5 tail sounds in the first 0.1 s.
  EXPECT_GT(Rms(r->Samples, 0, 4410), 0.05f);
  // From 1.1 s to 1.7 s: the bass ended at 1 s and the C5 starts at step 8, at 1.75 s, so this
  // stretch must be silent.
  EXPECT_LT(Rms(r->Samples, 48510, 74970), 1e-4f);
  EXPECT_GT(Rms(r->Samples, 80000, 88200), 0.05f);
}

TEST(SoundRecipeTest, NoteNames) {
  struct Case {
    const char* Name;
    float Hz;  // 0: not a note
  };
  // Sharps and flats of the same key share a pitch, and octaves may be negative. An unknown
  // letter, a missing octave or an octave of 44 is no note.
  const Case cases[] = {{"A4", 440},     {"C4", 261.63f}, {"A#4", 466.16f}, {"Bb4", 466.16f}, {"C-1", 8.18f},
                        {"G9", 12543.9f}, {"H4", 0},       {"C", 0},         {"C44", 0},       {"x", 0}};
  for (auto& c : cases) {
    auto f = SoundRecipe::NoteFrequency(c.Name);
    if (c.Hz == 0) EXPECT_FALSE(f) << c.Name;
    else {
      ASSERT_TRUE(f) << c.Name;
      // The tolerance is a thousandth of the pitch, because a fixed one in Hz would be too loose
      // for C-1 or too tight for G9. Neighbouring notes are about 6 percent apart, so a wrong
      // semitone still fails.
      EXPECT_NEAR(*f, c.Hz, c.Hz * 1e-3f) << c.Name;
    }
  }
}

TEST(SoundRecipeTest, MalformedRecipesAreRefusedWithTheReason) {
  struct Case {
    const char* Text;
    const char* Reason;
  };
  // The two length cases reach their limit in different ways: a voice that starts at 100 s and
  // lasts 30, and a sequence at 20 bpm with one step a beat, where each note takes 3 s.
  const Case cases[] = {
      {R"([1, 2])", "JSON object"},
      {R"({})", "needs"},
      {R"({"voices": [{"wave": "organ"}]})", "unknown kind 'organ'"},
      {R"({"voices": [{"freq": -5}]})", "freq"},
      {R"({"voices": [{"duration": "long"}]})", "duration: expected a number"},
      {R"({"voices": [{"start": 100, "duration": 30}]})", "longer"},
      {R"({"voices": [{"harmonics": []}]})", "harmonics"},
      {R"({"voices": {"wave": "sine"}})", "voices"},
      {R"({"sampleRate": 100, "voices": []})", "sampleRate"},
      {R"({"voices": []})", "no samples"},
      {R"({"sequence": {"tracks": []}})", "tracks"},
      {R"({"sequence": {"tracks": [{"notes": "C4 Q7"}]}})", "unknown note 'Q7'"},
      {R"({"sequence": {"bpm": 20, "stepsPerBeat": 1, "tracks": [{"notes": ")"
       R"(C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4)"
       R"("}]}})", "longer than"},
  };
  for (auto& c : cases) {
    // Fresh for each case, so an old reason cannot match.
    std::string err;
    EXPECT_FALSE(SoundRecipe::Render(J(c.Text), &err)) << c.Text;
    EXPECT_NE(err.find(c.Reason), std::string::npos) << c.Text << " -> " << err;
  }
}

// Every sound the game plays by name renders to an audible clip of a
// plausible length; the two music loops are seamless loops.
TEST(SoundRecipeTest, ShippedSoundsAreRealSound) {
  const char* effects[] = {"yazishouji1", "yazishouji2", "yazishouji3", "yazixiao", "yazixiao2", "dead",
                           "revive", "zhuganchushou", "saozhouchushou", "quantou1", "quantou2", "saozhou",
                           "tiechan", "zhugan", "701_HitOk", "701_Defend", "701_BeHit", "xigua", "zhuantou",
                           "heart", "Lv_Win", "Lv_Fail", "click"};
  for (const char* name : effects) {
    auto clip = Resources::Load<AudioClip>(std::string("Audios/") + name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->Name(), name);
    EXPECT_GT(clip->Length(), 0.03f) << name;
    EXPECT_LT(clip->Length(), 2.f) << name;
    EXPECT_GT(clip->Rms(), 0.03f) << name;   // louder than -30 dBFS
    EXPECT_LE(clip->Peak(), 0.96f) << name;  // and never clipped
  }
  for (const char* name : {"home", "yazibgm"}) {
    auto clip = Resources::Load<AudioClip>(std::string("Musics/") + name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->Length(), 8.f) << name;
    EXPECT_GT(clip->Rms(), 0.05f) << name;
    // Seamless: the last and the first sample are close.
    const auto& pcm = clip->Pcm();
    // The difference is taken as int, so two 16-bit samples cannot overflow it. 3000 is about 9
    // percent of full scale; a larger jump could be heard as a click at the seam.
    EXPECT_LT(std::abs(pcm.front() - pcm.back()), 3000) << name;
  }
  // A name without a sound gives an empty result, so the loads above cannot pass on a placeholder
  // clip.
  EXPECT_FALSE(Resources::Load<AudioClip>("Audios/no_such_sound"));
}
