/*
 * Renders a JSON recipe into one buffer of float samples. Render handles the sequence first, whose
 * tracks turn note tokens into copies of an instrument voice, then mixes the separate voices on
 * top, and last applies the gain and limits the peak. Both paths end in RenderVoice, which adds to
 * what is there, so the buffer must be sized before it is called. A looping sequence fixes the
 * length and wraps tails to the start; otherwise the buffer is made long enough for them. Reading
 * stops at the first error, and callers prefix the message with its place.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>

namespace eng {
namespace {

constexpr int C_MaxVoices = 4096;
constexpr int C_MaxTracks = 16;
constexpr int C_MaxSteps = 4096;
constexpr float C_TwoPi = 2.f * std::numbers::pi_v<float>;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One sound: oscillator, pitch sweep, envelope and filters, with times in seconds. Attack and
// decay run inside Duration, while Release comes after it, hence Total.
struct Voice {
  Wave Kind = Wave::Sine;
  float Start = 0, Duration = 0.1f;
  float Freq = 440, FreqEnd = 0;  // FreqEnd 0: no sweep
  float SweepRatio = 0;
  bool ExpSweep = true;
  float Duty = 0.5f;
  std::vector<float> Harmonics{1.f};
  float Attack = 0.005f, Decay = 0.f, Sustain = 1.f, Release = 0.02f;
  float VibratoRate = 0, VibratoDepth = 0;
  float Lowpass = 0, Highpass = 0;
  float Gain = 1;
  uint32_t Seed = 1;
  float Total() const { return Duration + Release; }
};

// Reads one optional number, checking that it is finite and within [lo, hi].
bool Num(const Json& j, const char* key, float& out, float lo, float hi, std::string& err) {
  auto it = j.find(key);
  // A missing or null key leaves out untouched, so callers fill in the default beforehand.
  if (it == j.end() || it->is_null()) return true;
  if (!it->is_number()) {
    err = std::string(key) + ": expected a number";
    return false;
  }
  double v = it->get<double>();
  if (!std::isfinite(v) || v < lo || v > hi) {
    std::ostringstream s;
    s << key << ": " << v << " is outside [" << lo << ", " << hi << "]";
    err = s.str();
    return false;
  }
  out = static_cast<float>(v);
  return true;
}

bool ReadVoice(const Json& j, Voice& v, std::string& err) {
  if (!j.is_object()) {
    err = "expected an object";
    return false;
  }
  if (auto it = j.find("wave"); it != j.end()) {
    if (!it->is_string()) {
      err = "wave: expected a text";
      return false;
    }
    const std::string w = it->get<std::string>();
    if (w == "sine") v.Kind = Wave::Sine;
    else if (w == "square") v.Kind = Wave::Square;
    else if (w == "triangle") v.Kind = Wave::Triangle;
    else if (w == "saw") v.Kind = Wave::Saw;
    else if (w == "noise") v.Kind = Wave::Noise;
    else {
      err = "wave: unknown kind '" + w + "'";
      return false;
    }
  }
  if (auto it = j.find("sweep"); it != j.end()) {
    if (!it->is_string() || (*it != "exp" && *it != "linear")) {
      err = "sweep: expected \"exp\" or \"linear\"";
      return false;
    }
    v.ExpSweep = *it == "exp";
  }
  // Num reads floats, so the seed passes through one. The defaults set by the callers, 1 to 4096,
  // survive this exactly.
  float seed = static_cast<float>(v.Seed);
  // The chain stops at the first bad value, so err names that key. freqEnd starts at 1 here; its
  // "no sweep" value 0 comes from leaving the key out.
  bool ok = Num(j, "start", v.Start, 0, SoundRecipe::C_MaxLength, err) &&
            Num(j, "duration", v.Duration, 0, SoundRecipe::C_MaxLength, err) &&
            Num(j, "freq", v.Freq, 1, 20000, err) && Num(j, "freqEnd", v.FreqEnd, 1, 20000, err) &&
            Num(j, "sweepRatio", v.SweepRatio, 0.01f, 100, err) && Num(j, "duty", v.Duty, 0.01f, 0.99f, err) &&
            Num(j, "attack", v.Attack, 0, 10, err) && Num(j, "decay", v.Decay, 0, 10, err) &&
            Num(j, "sustain", v.Sustain, 0, 1, err) && Num(j, "release", v.Release, 0, 10, err) &&
            Num(j, "vibratoRate", v.VibratoRate, 0, 50, err) && Num(j, "vibratoDepth", v.VibratoDepth, 0, 12, err) &&
            Num(j, "lowpass", v.Lowpass, 0, 20000, err) && Num(j, "highpass", v.Highpass, 0, 20000, err) &&
            Num(j, "gain", v.Gain, 0, 4, err) && Num(j, "seed", seed, 0, 1e9f, err);
  if (!ok) return false;
  v.Seed = static_cast<uint32_t>(seed);
  if (auto it = j.find("harmonics"); it != j.end()) {
    if (!it->is_array() || it->empty() || it->size() > 32) {
      err = "harmonics: expected a list of 1 to 32 numbers";
      return false;
    }
    // The given list replaces the default single harmonic instead of extending it.
    v.Harmonics.clear();
    for (auto& h : *it) {
      if (!h.is_number() || !std::isfinite(h.get<double>())) {
        err = "harmonics: expected numbers";
        return false;
      }
      v.Harmonics.push_back(h.get<float>());
    }
  }
  return true;
}

float Envelope(const Voice& v, float t) {
  // Level while the note is held: up to 1 over Attack, down to Sustain over Decay, then flat. With
  // attack 0.1, decay 0.2 and sustain 0.5, the level at 0.2 seconds is 0.75. A zero Decay skips
  // its branch and so its division.
  auto held = [&](float x) {
    if (x < v.Attack) return v.Attack > 0 ? x / v.Attack : 1.f;
    x -= v.Attack;
    if (x < v.Decay) return 1.f + (v.Sustain - 1.f) * (x / v.Decay);
    return v.Sustain;
  };
  if (t < v.Duration) return held(t);
  if (v.Release <= 0) return 0.f;
  float r = (t - v.Duration) / v.Release;
  // The release fades from the level reached at Duration, not from Sustain, which avoids a jump in
  // short notes: attack 0.1 with duration 0.05 starts fading from 0.5.
  return r >= 1 ? 0.f : held(v.Duration) * (1.f - r);
}

// Adds one voice into out starting at sample `offset`; with wrap the tail
// past the end continues at the start.
void RenderVoice(const Voice& v, int rate, std::vector<float>& out, int64_t offset, bool wrap) {
  const int64_t n = static_cast<int64_t>(std::ceil(v.Total() * rate));
  const int64_t size = static_cast<int64_t>(out.size());
  if (size == 0) return;
  // An absolute FreqEnd wins over SweepRatio; with neither the pitch stays at Freq.
  float f1 = v.FreqEnd > 0 ? v.FreqEnd : (v.SweepRatio > 0 ? v.Freq * v.SweepRatio : v.Freq);
  double phase = 0;
  uint32_t rng = v.Seed * 2654435761u + 0x9E3779B9u;
  // The shifts and xors used for noise would never leave zero.
  if (rng == 0) rng = 1;
  float lp = 0, hpLow = 0;
  // One-pole filter coefficient: 1 passes the signal unchanged, smaller values smooth more. A 1000
  // Hz cutoff at a rate of 44100 gives about 0.133.
  const float aLp = v.Lowpass > 0 ? 1.f - std::exp(-C_TwoPi * v.Lowpass / rate) : 1.f;
  const float aHp = v.Highpass > 0 ? 1.f - std::exp(-C_TwoPi * v.Highpass / rate) : 0.f;
  // Dividing by the sum of magnitudes keeps the sine mix within -1 to 1. If all harmonics are
  // zero, 1 stands in to avoid dividing by zero.
  float hsum = 0;
  for (float h : v.Harmonics) hsum += std::fabs(h);
  if (hsum <= 0) hsum = 1;
  for (int64_t i = 0; i < n; ++i) {
    int64_t idx = offset + i;
    if (idx >= size) {
      if (!wrap) break;
      // With 1000 samples and offset 990, step 15 lands on sample 5. The remainder also covers
      // voices longer than the whole buffer.
      idx %= size;
    }
    const float t = static_cast<float>(i) / rate;
    // The sweep ends at Duration and holds its final pitch through the release.
    const float k = v.Duration > 0 ? std::min(t / v.Duration, 1.f) : 1.f;
    // Halfway from 400 to 100 Hz the exponential sweep is at 200, an equal musical interval each
    // way, and the linear one at 250.
    float f = f1 == v.Freq ? v.Freq : v.ExpSweep ? v.Freq * std::pow(f1 / v.Freq, k) : v.Freq + (f1 - v.Freq) * k;
    // Depth is in semitones: 12 swings the pitch an octave up and down.
    if (v.VibratoDepth > 0 && v.VibratoRate > 0)
      f *= std::pow(2.f, v.VibratoDepth / 12.f * std::sin(C_TwoPi * v.VibratoRate * t));
    // Adding up phase step by step keeps the wave continuous while the frequency changes;
    // computing it from time alone would make it jump. Dropping whole cycles keeps it in 0 to 1,
    // as the wave shapes below expect.
    phase += static_cast<double>(f) / rate;
    phase -= std::floor(phase);
    const float p = static_cast<float>(phase);
    float s = 0;
    switch (v.Kind) {
      case Wave::Sine:
        for (size_t h = 0; h < v.Harmonics.size(); ++h)
          s += v.Harmonics[h] * std::sin(C_TwoPi * p * static_cast<float>(h + 1));
        s /= hsum;
        break;
      case Wave::Square: s = p < v.Duty ? 1.f : -1.f; break;
      case Wave::Triangle: s = 4.f * std::fabs(p - 0.5f) - 1.f; break;
      case Wave::Saw: s = 2.f * p - 1.f; break;
      case Wave::Noise:
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        s = static_cast<float>(rng) / 2147483648.f - 1.f;
        break;
    }
    lp += aLp * (s - lp);
    s = lp;
    if (aHp > 0) {
      // The highpass tracks the slow part of the signal and subtracts it.
      hpLow += aHp * (s - hpLow);
      s -= hpLow;
    }
    out[static_cast<size_t>(idx)] += s * Envelope(v, t) * v.Gain;
  }
}

struct Track {
  Voice Instrument;
  std::vector<std::string> Tokens;
  float Gain = 1;
};

// Splits on whitespace. A "|" is a visual divider and takes no step. Each note is checked here,
// which lets RenderSequence dereference NoteFrequency without testing it.
bool Tokenise(const std::string& text, std::vector<std::string>& out, std::string& err) {
  std::istringstream in(text);
  std::string tok;
  while (in >> tok) {
    if (tok == "|") continue;
    if (tok != "." && tok != "-" && tok != "x" && !SoundRecipe::NoteFrequency(tok)) {
      err = "unknown note '" + tok + "'";
      return false;
    }
    out.push_back(tok);
    if (out.size() > static_cast<size_t>(C_MaxSteps)) {
      err = "too many steps";
      return false;
    }
  }
  return true;
}

bool RenderSequence(const Json& seq, int rate, std::vector<float>& out, bool& loop, std::string& err) {
  if (!seq.is_object()) {
    err = "sequence: expected an object";
    return false;
  }
  float bpm = 120, stepsPerBeat = 4, legato = 0.9f;
  if (!Num(seq, "bpm", bpm, 20, 400, err) || !Num(seq, "stepsPerBeat", stepsPerBeat, 1, 16, err) ||
      !Num(seq, "legato", legato, 0.05f, 1, err)) {
    err = "sequence: " + err;
    return false;
  }
  loop = seq.value("loop", false);
  auto tracksJ = seq.find("tracks");
  if (tracksJ == seq.end() || !tracksJ->is_array() || tracksJ->empty() ||
      tracksJ->size() > static_cast<size_t>(C_MaxTracks)) {
    err = "sequence: tracks: expected a list of 1 to 16 tracks";
    return false;
  }
  std::vector<Track> tracks;
  size_t steps = 0;
  for (size_t i = 0; i < tracksJ->size(); ++i) {
    const Json& tj = (*tracksJ)[i];
    Track t;
    std::string where = "sequence: tracks[" + std::to_string(i) + "]: ";
    if (!tj.is_object() || !tj.contains("notes") || !tj["notes"].is_string()) {
      err = where + "expected {\"instrument\": ..., \"notes\": \"...\"}";
      return false;
    }
    if (tj.contains("instrument") && !ReadVoice(tj["instrument"], t.Instrument, err)) {
      err = where + "instrument: " + err;
      return false;
    }
    if (!Num(tj, "gain", t.Gain, 0, 4, err) || !Tokenise(tj["notes"].get<std::string>(), t.Tokens, err)) {
      err = where + err;
      return false;
    }
    if (t.Tokens.empty()) {
      err = where + "no notes";
      return false;
    }
    // The longest track sets the length of the sequence; shorter ones repeat to fill it.
    steps = std::max(steps, t.Tokens.size());
    tracks.push_back(std::move(t));
  }
  // At 120 bpm and 4 steps per beat a step lasts 0.125 seconds.
  const float stepDur = 60.f / bpm / stepsPerBeat;
  const float length = stepDur * static_cast<float>(steps);
  if (length > SoundRecipe::C_MaxLength) {
    err = "sequence: longer than " + std::to_string(static_cast<int>(SoundRecipe::C_MaxLength)) + " seconds";
    return false;
  }
  const size_t total = static_cast<size_t>(std::llround(static_cast<double>(length) * rate));
  float tail = 0;
  for (auto& t : tracks) tail = std::max(tail, t.Instrument.Release + stepDur * static_cast<float>(steps));
  // A loop gets exactly its musical length, so RenderVoice wraps at the seam. Otherwise the buffer
  // has more room than the last release needs, and the end is trimmed below.
  out.assign(loop ? total : static_cast<size_t>(std::ceil((tail + length) * rate)), 0.f);
  for (auto& t : tracks) {
    for (size_t s = 0; s < steps; ++s) {
      const std::string& tok = t.Tokens[s % t.Tokens.size()];
      // A "-" was already counted into the note it extends; after a rest, or with nothing before
      // it, it is silent.
      if (tok == "." || tok == "-") continue;
      // Counts the note's own step plus the holds after it, also across a repeat of the track but
      // not past the sequence end. "C4 - - ." holds 3 steps: at 0.125 seconds each and legato 0.9
      // it lasts 0.3375 seconds.
      size_t held = 1;
      while (s + held < steps && t.Tokens[(s + held) % t.Tokens.size()] == "-") ++held;
      Voice v = t.Instrument;
      if (tok != "x") v.Freq = *SoundRecipe::NoteFrequency(tok);
      v.FreqEnd = 0;  // a sweep in a track is relative: sweepRatio
      v.Duration = stepDur * static_cast<float>(held) * legato;
      v.Gain *= t.Gain;
      // A seed per step makes repeated noise hits differ, while the same recipe still renders the
      // same samples.
      v.Seed = t.Instrument.Seed + static_cast<uint32_t>(s);
      RenderVoice(v, rate, out, static_cast<int64_t>(std::llround(stepDur * static_cast<double>(s) * rate)), loop);
    }
  }
  if (!loop) {
    // Drop the silent tail past the last sounding sample.
    size_t end = out.size();
    while (end > total && std::fabs(out[end - 1]) < 1e-5f) --end;
    // The trim stops at total, so rests that close the sequence keep their time.
    out.resize(end);
  }
  return true;
}

}  // namespace

// Accepts a capital letter A to G, an optional # or b, an optional minus and one octave digit, and
// nothing after that.
std::optional<float> SoundRecipe::NoteFrequency(std::string_view name) {
  if (name.size() < 2 || name.size() > 4) return std::nullopt;
  static constexpr int C_Semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char l = name[0];
  if (l < 'A' || l > 'G') return std::nullopt;
  int semi = C_Semis[l - 'A'];
  size_t i = 1;
  if (name[i] == '#') ++semi, ++i;
  else if (name[i] == 'b') --semi, ++i;
  // Catches names such as "C#" that end before the octave, ahead of reading past the end.
  if (i >= name.size()) return std::nullopt;
  int octave = 0;
  bool neg = name[i] == '-';
  if (neg) ++i;
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
  octave = (neg ? -1 : 1) * (name[i] - '0');
  // Octaves start at C, and A4 comes to 12 * 5 + 9 = 69, which gives 440 Hz. An accidental may
  // cross the octave: Cb4 is 59, the same as B3.
  int midi = 12 * (octave + 1) + semi;
  return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f);
}

std::optional<RenderedSound> SoundRecipe::Render(const Json& recipe, std::string* error) {
  std::string err;
  auto fail = [&](std::string why) -> std::optional<RenderedSound> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!recipe.is_object()) return fail("a recipe is a JSON object");
  float rateF = C_DefaultSampleRate, gain = 1;
  if (!Num(recipe, "sampleRate", rateF, 8000, 96000, err) || !Num(recipe, "gain", gain, 0, 4, err)) return fail(err);
  RenderedSound out;
  out.SampleRate = static_cast<int>(rateF);
  const bool hasSeq = recipe.contains("sequence");
  auto voicesJ = recipe.find("voices");
  const bool hasVoices = voicesJ != recipe.end();
  if (!hasSeq && !hasVoices) return fail("a recipe needs \"voices\" or a \"sequence\"");
  // Must come before the voices: it assigns the buffer afresh and decides Loop, which controls how
  // they are placed.
  if (hasSeq && !RenderSequence(recipe["sequence"], out.SampleRate, out.Samples, out.Loop, err)) return fail(err);
  if (hasVoices) {
    if (!voicesJ->is_array() || voicesJ->size() > static_cast<size_t>(C_MaxVoices))
      return fail("voices: expected a list of at most " + std::to_string(C_MaxVoices) + " voices");
    std::vector<Voice> voices;
    float end = 0;
    for (size_t i = 0; i < voicesJ->size(); ++i) {
      Voice v;
      // The position in the list is the default seed, so noise voices without their own seed do
      // not sound identical.
      v.Seed = static_cast<uint32_t>(i + 1);
      if (!ReadVoice((*voicesJ)[i], v, err)) return fail("voices[" + std::to_string(i) + "]: " + err);
      end = std::max(end, v.Start + v.Total());
      voices.push_back(std::move(v));
    }
    if (end > C_MaxLength) return fail("the voices last longer than the limit");
    // A loop keeps its length and the voices wrap into it. Otherwise the buffer only grows, so a
    // longer sequence is not cut.
    if (!out.Loop) {
      size_t need = static_cast<size_t>(std::ceil(end * static_cast<float>(out.SampleRate)));
      if (out.Samples.size() < need) out.Samples.resize(need, 0.f);
    }
    for (auto& v : voices)
      RenderVoice(v, out.SampleRate, out.Samples,
                  static_cast<int64_t>(std::llround(static_cast<double>(v.Start) * out.SampleRate)), out.Loop);
  }
  // Reached, for example, by an empty voices list without a sequence.
  if (out.Samples.empty()) return fail("the recipe renders no samples");
  // Measured after the gain. A peak of 1.9 scales the whole sound by 0.5, which keeps the balance
  // between voices; at 0.95 or below nothing changes.
  float peak = 0;
  for (float& s : out.Samples) {
    s *= gain;
    peak = std::max(peak, std::fabs(s));
  }
  // Keep headroom instead of clipping.
  if (peak > 0.95f)
    for (float& s : out.Samples) s *= 0.95f / peak;
  return out;
}

}  // namespace eng
