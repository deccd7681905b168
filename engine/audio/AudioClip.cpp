/*
 * Turns WAV and OGG files, sound recipes and raw samples into 16-bit PCM clips, and prepares from
 * them the buffer the mixer plays. Load picks the source for a path; file data is brought to 16
 * bits by Convert, recipes pass through FromSamples, and both routes end in FromPcm16. Chunk later
 * converts the clip into _devicePcm in the open device's format and wraps that memory in a mixer
 * chunk without copying it, so the two must be dropped together.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace eng {
namespace {

const bool kLoaderInstalled = [] {
  Resources::RegisterLoader<AudioClip>([](const std::string& path) { return AudioClip::Load(path); });
  return true;
}();

std::string BaseName(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Converts a buffer between SDL formats; false (with err) when SDL cannot.
bool Convert(const uint8_t* src, size_t len, SDL_AudioFormat fromFmt, int fromCh, int fromRate,
             SDL_AudioFormat toFmt, int toCh, int toRate, std::vector<uint8_t>& out, std::string& err) {
  SDL_AudioCVT cvt;
  int r = SDL_BuildAudioCVT(&cvt, fromFmt, static_cast<Uint8>(fromCh), fromRate, toFmt, static_cast<Uint8>(toCh), toRate);
  if (r < 0) {
    err = SDL_GetError();
    return false;
  }
  // Sizes are int in SDL, so the input times len_mult has to fit: with len_mult 4 the limit is
  // 536870911 bytes.
  if (len > static_cast<size_t>(INT32_MAX / std::max(cvt.len_mult, 1))) {
    err = "sound too long";
    return false;
  }
  if (r == 0) {
    out.assign(src, src + len);
    return true;
  }
  // SDL converts in place in a buffer len_mult times the input (its steps
  // pass through wider samples). The clip keeps only what comes out, and at
  // the same rate every sample converts on its own, so a long sound goes
  // through a small working buffer a piece at a time instead of holding
  // several times its size at once. A change of rate filters across
  // neighbours: that goes in one piece.
  const size_t mult = static_cast<size_t>(std::max(cvt.len_mult, 1));
  const size_t frame = static_cast<size_t>(SDL_AUDIO_BITSIZE(fromFmt) / 8) * static_cast<size_t>(fromCh);
  constexpr size_t C_PieceBytes = 64 * 1024;
  // A piece ends on a whole frame, or the next one would start in mid-frame. Six 16-bit channels
  // make a 12-byte frame, so 65536 is cut to 65532.
  const size_t piece = fromRate == toRate && frame > 0 ? std::max(frame, C_PieceBytes - C_PieceBytes % frame) : len;
  std::vector<uint8_t> work(std::min(piece, len) * mult);
  out.clear();
  out.reserve(static_cast<size_t>(static_cast<double>(len) * cvt.len_ratio) + frame * 4);
  size_t at = 0;
  do {
    const size_t n = std::min(piece, len - at);
    // SDL_ConvertAudio writes its progress into the struct, so each piece starts from a fresh
    // copy.
    SDL_AudioCVT step = cvt;
    if (n) std::memcpy(work.data(), src + at, n);
    step.buf = work.data();
    step.len = static_cast<int>(n);
    if (SDL_ConvertAudio(&step) != 0) {
      err = SDL_GetError();
      return false;
    }
    // len_cvt is the size after conversion and may differ from n: 8-bit mono to 16-bit stereo
    // gives four bytes for each one read.
    out.insert(out.end(), work.begin(), work.begin() + step.len_cvt);
    at += n;
  } while (at < len);
  return true;
}

std::vector<int16_t> ToInt16(const std::vector<uint8_t>& bytes) {
  // An odd last byte is dropped: 5 bytes give 2 samples.
  std::vector<int16_t> pcm(bytes.size() / 2);
  if (!pcm.empty()) std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
  return pcm;
}

}  // namespace

AudioClip::~AudioClip() { DropChunk(); }

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, int frequency, int channels,
                                                std::vector<int16_t> interleaved) {
  if (frequency <= 0 || channels <= 0 || channels > 8) return nullptr;
  std::shared_ptr<AudioClip> c(new AudioClip());
  c->_name = std::move(name);
  c->_frequency = frequency;
  c->_channels = channels;
  // Cuts an incomplete last frame: 7 stereo samples become 6. The check above keeps this from
  // dividing by zero.
  interleaved.resize(interleaved.size() - interleaved.size() % static_cast<size_t>(channels));
  c->_pcm = std::move(interleaved);
  return c;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int frequency, const std::vector<float>& mono) {
  std::vector<int16_t> pcm(mono.size());
  for (size_t i = 0; i < mono.size(); ++i) {
    // NaN would pass through clamp unchanged, so non-finite samples become silence first. 1.5 is
    // clamped and gives 32767, while -1 gives -32767.
    float s = std::isfinite(mono[i]) ? std::clamp(mono[i], -1.f, 1.f) : 0.f;
    pcm[i] = static_cast<int16_t>(std::lrint(s * 32767.f));
  }
  return FromPcm16(std::move(name), frequency, 1, std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, const std::vector<uint8_t>& bytes, std::string* error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec wav;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  // The 1 makes SDL close rw whether or not the load succeeds; buf belongs to SDL and goes back
  // through SDL_FreeWAV once Convert has copied it.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &buf, &len)) {
    if (error) *error = std::string("not a readable WAV file: ") + SDL_GetError();
    return nullptr;
  }
  std::vector<uint8_t> out;
  std::string err;
  bool ok = Convert(buf, len, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, wav.channels, wav.freq, out, err);
  SDL_FreeWAV(buf);
  if (!ok) {
    if (error) *error = "cannot convert WAV: " + err;
    return nullptr;
  }
  return FromPcm16(std::move(name), wav.freq, wav.channels, ToInt16(out));
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::string name, const std::vector<uint8_t>& bytes, std::string* error) {
  AudioSystem::Init();
  if (!AudioSystem::HasDevice()) {
    if (error) *error = "OGG files decode only with an audio device";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* ch = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!ch) {
    if (error) *error = std::string("not a readable OGG file: ") + Mix_GetError();
    return nullptr;
  }
  int freq = 0, chans = 0;
  Uint16 fmt = 0;
  // The mixer has already decoded to the device's format, so the clip takes its rate and channel
  // count from the device, not from the file.
  Mix_QuerySpec(&freq, &fmt, &chans);
  std::vector<uint8_t> out;
  std::string err;
  bool ok = Convert(ch->abuf, ch->alen, fmt, chans, freq, AUDIO_S16SYS, chans, freq, out, err);
  Mix_FreeChunk(ch);
  if (!ok) {
    if (error) *error = "cannot convert OGG: " + err;
    return nullptr;
  }
  return FromPcm16(std::move(name), freq, chans, ToInt16(out));
}

std::shared_ptr<AudioClip> AudioClip::FromRecipe(std::string name, const Json& recipe, std::string* error) {
  auto r = SoundRecipe::Render(recipe, error);
  if (!r) return nullptr;
  return FromSamples(std::move(name), r->SampleRate, r->Samples);
}

// A recorded file wins over a recipe of the same path; one that fails to decode is logged and
// answers null, with no fallback to the recipe.
std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  std::string err;
  if (auto file = Resources::Resolve(path, {".wav", ".ogg"})) {
    std::ifstream in(*file, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bytes = &data;
    // Judged by the resolved file's ending; other files are read as WAV. The size check keeps
    // size() - 4 from wrapping.
    bool ogg = file->size() > 4 && file->compare(file->size() - 4, 4, ".ogg") == 0;
    auto clip = ogg ? FromOgg(BaseName(path), *bytes, &err) : FromWav(BaseName(path), *bytes, &err);
    if (!clip) Log::Error("sound '" + path + "': " + err);
    return clip;
  }
  auto recipe = Resources::LoadJson("Sounds/" + path);
  if (!recipe) return nullptr;
  auto clip = FromRecipe(BaseName(path), *recipe, &err);
  if (!clip) Log::Error("sound recipe '" + path + "': " + err);
  return clip;
}

float AudioClip::Rms() const {
  if (_pcm.empty()) return 0;
  double sum = 0;
  // Summed in double, as a few full-scale squares would already overflow an int. Samples all at
  // 16384 or -16384 measure 0.5.
  for (int16_t s : _pcm) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(_pcm.size())) / 32768.0);
}

float AudioClip::Peak() const {
  int peak = 0;
  // -32768 has no positive counterpart in 16 bits, so abs works on an int; that sample measures
  // exactly 1.
  for (int16_t s : _pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return static_cast<float>(peak) / 32768.f;
}

Mix_Chunk* AudioClip::Chunk() {
  if (!AudioSystem::HasDevice()) return nullptr;
  // A chunk counts only for the device generation it was made in; otherwise it is rebuilt, since
  // the device's format may differ.
  if (_chunk && _chunkGeneration == AudioSystem::ChunkGeneration()) return _chunk;
  DropChunk();
  int freq = 0, chans = 0;
  Uint16 fmt = 0;
  if (!Mix_QuerySpec(&freq, &fmt, &chans)) return nullptr;
  std::string err;
  if (!Convert(reinterpret_cast<const uint8_t*>(_pcm.data()), _pcm.size() * 2, AUDIO_S16SYS, _channels, _frequency,
               fmt, chans, freq, _devicePcm, err)) {
    Log::Error("sound '" + _name + "' cannot be converted for the device: " + err);
    return nullptr;
  }
  if (_devicePcm.empty()) return nullptr;
  _chunk = Mix_QuickLoad_RAW(_devicePcm.data(), static_cast<Uint32>(_devicePcm.size()));
  _chunkGeneration = AudioSystem::ChunkGeneration();
  return _chunk;
}

void AudioClip::DropChunk() {
  // A chunk of a device that has been closed since is gone with it.
  // Safe also after the device closed: the mixer then only frees the header.
  if (_chunk) Mix_FreeChunk(_chunk);
  _chunk = nullptr;
  // Cleared only after the chunk is freed: freeing stops channels that still read this buffer.
  _devicePcm.clear();
}

}  // namespace eng
