/*
 * Builds a complete WAV image in memory and puts it on disk in a single write. Encode appends the
 * header fields and then the samples through small helpers that emit the lowest byte first. It
 * checks nothing itself, so Write rejects a bad format before calling it.
 */
#include "engine/audio/WavFile.h"

#include <fstream>

namespace eng {
namespace {
// Shifting makes the output independent of the host's byte order: 0x01020304 is appended as 04 03
// 02 01.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> WavFile::Encode(int frequency, int channels, const std::vector<int16_t>& pcm) {
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  PutTag(b, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8, plus the data.
  Put32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, static_cast<uint16_t>(channels));
  Put32(b, static_cast<uint32_t>(frequency));
  // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400, and the frame size below it is
  // 4.
  Put32(b, static_cast<uint32_t>(frequency * channels * 2));
  Put16(b, static_cast<uint16_t>(channels * 2));
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, dataBytes);
  for (int16_t s : pcm) Put16(b, static_cast<uint16_t>(s));
  return b;
}

bool WavFile::Write(const std::string& file, int frequency, int channels, const std::vector<int16_t>& pcm,
                    std::string* error) {
  if (frequency <= 0 || channels <= 0) {
    if (error) *error = "bad sample format";
    return false;
  }
  auto bytes = Encode(frequency, channels, pcm);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    if (error) *error = "cannot write " + file;
    return false;
  }
  return true;
}

}  // namespace eng
