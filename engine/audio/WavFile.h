#pragma once
// Writes 16-bit PCM WAV files (tools and checks; reading goes through SDL).
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class WavFile {
 public:
  static std::vector<uint8_t> Encode(int frequency, int channels, const std::vector<int16_t>& interleaved);
  static bool Write(const std::string& file, int frequency, int channels, const std::vector<int16_t>& interleaved,
                    std::string* error = nullptr);
};

}  // namespace eng
