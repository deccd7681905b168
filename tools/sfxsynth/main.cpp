// sfxsynth render <recipe.json> <out.wav>   render one recipe to a WAV file
// sfxsynth check <recipe folder>            render every recipe below it and
//                                           print length, RMS and peak
// Exit code 0 when every recipe rendered and is audible.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Json.h"

namespace fs = std::filesystem;

namespace {

// Returns null with the reason in err when the file can't be read or parsed. The clip is named
// after the file without its extension: hit.json gives "hit".
eng::AudioClipPtr RenderFile(const fs::path& file, std::string& err) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err = "cannot read " + file.string();
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = eng::JsonParse(ss.str(), &err);
  if (!j) return nullptr;
  return eng::AudioClip::FromRecipe(file.stem().string(), *j, &err);
}

void Report(const std::string& name, const eng::AudioClip& c) {
  // The 1e-9 floor keeps log10 away from zero, so pure silence prints as -180 dBFS; a level of 0.5
  // prints as about -6.0.
  std::printf("%-28s %7.3f s  rms %6.1f dBFS  peak %6.1f dBFS\n", name.c_str(), c.Length(),
              20 * std::log10(std::max(c.Rms(), 1e-9f)), 20 * std::log10(std::max(c.Peak(), 1e-9f)));
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "render" && argc == 4) {
    std::string err;
    auto clip = RenderFile(argv[2], err);
    if (!clip) {
      std::fprintf(stderr, "sfxsynth: %s: %s\n", argv[2], err.c_str());
      return 1;
    }
    if (!eng::WavFile::Write(argv[3], clip->Frequency(), clip->Channels(), clip->Pcm(), &err)) {
      std::fprintf(stderr, "sfxsynth: %s\n", err.c_str());
      return 1;
    }
    Report(clip->Name(), *clip);
    return 0;
  }
  if (cmd == "check" && argc == 3) {
    int bad = 0, n = 0;
    std::error_code ec;
    // With ec passed in, a folder that can't be opened gives an empty loop instead of an
    // exception; ec is then reported after it.
    for (auto& e : fs::recursive_directory_iterator(argv[2], ec)) {
      if (!e.is_regular_file() || e.path().extension() != ".json") continue;
      ++n;
      std::string err;
      auto clip = RenderFile(e.path(), err);
      // The path below the folder tells apart recipes that share a file name: ui/click.json is
      // listed as "ui/click".
      std::string name = fs::relative(e.path(), argv[2]).replace_extension().string();
      if (!clip) {
        std::printf("%-28s FAILED: %s\n", name.c_str(), err.c_str());
        ++bad;
        continue;
      }
      Report(name, *clip);
      // An RMS of 1e-3 is -60 dBFS; anything quieter counts as bad even though it rendered.
      if (clip->Rms() < 1e-3f) {
        std::printf("%-28s is silent\n", name.c_str());
        ++bad;
      }
    }
    if (ec) std::fprintf(stderr, "sfxsynth: %s\n", ec.message().c_str());
    std::printf("%d recipes, %d bad\n", n, bad);
    // Finding no recipes is also a failure, so a wrong folder can't pass as a good check.
    return bad || n == 0 || ec ? 1 : 0;
  }
  std::fprintf(stderr, "usage: sfxsynth render <recipe.json> <out.wav> | sfxsynth check <recipe folder>\n");
  return 2;
}
