#pragma once
// Randomness an outsider cannot guess (nonces, request ids), straight from the
// operating system's cryptographic source. Gameplay randomness stays with the
// seeded eng::Random.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace eng {

class SecureRandom {
 public:
  // Fills the buffer; false only when the system source fails.
  static bool Fill(void* data, size_t size);
  static std::optional<uint64_t> UInt64();
};

}  // namespace eng
