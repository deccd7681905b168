#pragma once
// AES-256-GCM (NIST SP 800-38D) in portable C++, for the web build, where
// there is no libcrypto: 12-byte nonces, 16-byte tags, the additional data
// first and then the text in any number of pieces. Constant-time enough for
// its use (sealing a few short values on the player's own device): the S-box
// is a table lookup.
#include <array>
#include <cstddef>
#include <cstdint>

namespace webcompat {

class AesGcm {
 public:
  static constexpr size_t C_KeyBytes = 32, C_NonceBytes = 12, C_TagBytes = 16;

  void Start(const uint8_t* key, const uint8_t* nonce);
  // Before any text.
  void Aad(const uint8_t* data, size_t n);
  // Encrypts (or decrypts) n bytes from in to out; in and out may be the same.
  void Encrypt(const uint8_t* in, uint8_t* out, size_t n);
  void Decrypt(const uint8_t* in, uint8_t* out, size_t n);
  // The tag over the additional data and the cipher text so far.
  std::array<uint8_t, C_TagBytes> Tag();

 private:
  void Crypt(const uint8_t* in, uint8_t* out, size_t n, bool encrypting);
  void EncryptBlock(const uint8_t* in, uint8_t* out) const;
  void Ghash(const uint8_t* block);
  void GhashPartial();

  std::array<uint32_t, 60> _roundKeys{};
  std::array<uint8_t, 16> _h{}, _j0{}, _counter{}, _keyStream{}, _x{}, _pending{};
  size_t _keyStreamUsed = 16, _pendingBytes = 0;
  uint64_t _aadBytes = 0, _textBytes = 0;
};

}  // namespace webcompat
