#pragma once
// Sound recipes: JSON descriptions of a sound that are rendered into PCM at
// load time, so the game needs no recorded assets.
//
//   {"sampleRate": 44100, "gain": 0.9,
//    "voices": [ {"wave": "sine", "start": 0, "duration": 0.2,
//                 "freq": 660, "freqEnd": 330, "sweep": "exp",
//                 "attack": 0.005, "decay": 0.05, "sustain": 0.6, "release": 0.08,
//                 "gain": 0.7} ],
//    "sequence": {"bpm": 110, "stepsPerBeat": 2, "loop": true,
//                 "tracks": [ {"instrument": {<voice without start/freq>},
//                              "notes": "C4 - E4 . G4 - | A4 ...", "gain": 0.4} ]}}
//
// A voice is one oscillator note:
//   wave       "sine" | "square" | "triangle" | "saw" | "noise"
//   start, duration (seconds; the release follows the duration)
//   freq, freqEnd or sweepRatio (pitch sweep over the note), sweep "exp" | "linear"
//   duty (square), harmonics [a1, a2, ...] (sine partials, default [1])
//   attack, decay, sustain (level), release: the amplitude envelope
//   vibratoRate (Hz), vibratoDepth (semitones)
//   lowpass, highpass (Hz, one-pole; 0 = off), gain, seed (noise)
// A sequence lays notes on a grid of steps (bpm, stepsPerBeat). Tokens of a
// track's "notes": a note name (C4, F#3, Bb2) starts a note, "x" hits the
// instrument at its own freq, "-" holds the previous note one step longer,
// "." rests, "|" is a bar line (ignored). Shorter tracks repeat to the longest.
// With "loop" the sound lasts exactly the grid and tails wrap to the start, so
// the loop has no seam. "legato" (default 0.9) is the held share of each step.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace eng {

struct RenderedSound {
  int SampleRate = 44100;
  std::vector<float> Samples;  // mono, within [-1, 1]
  bool Loop = false;
  float Length() const { return SampleRate > 0 ? static_cast<float>(Samples.size()) / SampleRate : 0.f; }
};

class SoundRecipe {
 public:
  static constexpr int C_DefaultSampleRate = 44100;
  static constexpr float C_MaxLength = 120.f;  // seconds

  // Renders a recipe; absent with the reason in *error when it is malformed.
  static std::optional<RenderedSound> Render(const Json& recipe, std::string* error = nullptr);
  // Frequency of a note name such as "A4" (440), "C#3", "Bb2"; absent if not a note.
  static std::optional<float> NoteFrequency(std::string_view name);
};

}  // namespace eng
