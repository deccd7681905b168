#pragma once
// Scrambling helpers for the shipped table files and small keyed payloads.
//
// The table scramble XORs byte i with byte (i mod 128) of a fixed table made
// by a 32-bit linear congruential generator. The generator constants below are
// the one place both the game and the table tool read them from: change them
// and every file under the "Cfgs" resource folder must be rebuilt (the build
// does that from the plain tables). This is obfuscation, not protection.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class XORUtil {
 public:
  static constexpr uint32_t C_ScrambleSeed = 0x4475636Bu;  // "Duck"
  static constexpr uint32_t C_ScrambleMultiplier = 1664525u;
  static constexpr uint32_t C_ScrambleAddend = 1013904223u;
  static constexpr int C_ScrambleTableSize = 128;

  // The 128-byte table, made once on first use.
  static const std::array<uint8_t, C_ScrambleTableSize>& ScrambleTable();

  // Table scramble in place; the two are the same operation.
  static void DXOR(std::span<uint8_t> data);
  static void EXOR(std::span<uint8_t> data);

  // Keyed running-sum scramble of the first `length` bytes and its inverse.
  // A length of 0 or less changes nothing; a length past the data is cut to
  // the data. An empty key is refused (logged, data unchanged, false).
  static bool EXOR(std::span<uint8_t> data, int length, std::span<const uint8_t> key);
  static bool DXOR(std::span<uint8_t> data, int length, std::span<const uint8_t> key);

  // One generator step on the caller's state; answers bits 16..23 of the new state.
  static uint8_t RandomEx(uint32_t& state);

  // Each of the first `length` bytes becomes one character with that code
  // (0-255), written as UTF-8.
  static std::string ConverBytesToString(std::span<const uint8_t> bytes, int length);
  // Writes the low byte of each UTF-16 code unit of the UTF-8 text into the
  // buffer (growing it when it is too short); answers the number of code units.
  static int ConvertStringToBytes(std::string_view text, std::vector<uint8_t>& buffer);
};

}  // namespace game
