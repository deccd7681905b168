/*
 * Encrypts or decrypts text with AES-256 in counter mode while hashing the additional data and
 * cipher text into a 16-byte tag. Start must come first: it expands the key and resets the
 * counter, the hash and the byte counts. Then come Aad, Encrypt or Decrypt, and last Tag. Aad and
 * Crypt gather bytes in the same pending block and pass it to Ghash when full, so input may be
 * split anywhere. Crypt draws its key stream from EncryptBlock, which also makes the hash key and
 * masks the tag.
 */
#include "AesGcm.h"

#include <cstring>

namespace webcompat {
namespace {

constexpr uint8_t C_Sbox[256] = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76, 0xca, 0x82, 0xc9,
    0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0, 0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f,
    0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15, 0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07,
    0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75, 0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3,
    0x29, 0xe3, 0x2f, 0x84, 0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58,
    0xcf, 0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8, 0x51, 0xa3,
    0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2, 0xcd, 0x0c, 0x13, 0xec, 0x5f,
    0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73, 0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88,
    0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb, 0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac,
    0x62, 0x91, 0x95, 0xe4, 0x79, 0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a,
    0xae, 0x08, 0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a, 0x70,
    0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e, 0xe1, 0xf8, 0x98, 0x11,
    0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf, 0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42,
    0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16};

uint32_t SubWord(uint32_t w) {
  return (uint32_t{C_Sbox[w >> 24]} << 24) | (uint32_t{C_Sbox[(w >> 16) & 0xff]} << 16) |
         (uint32_t{C_Sbox[(w >> 8) & 0xff]} << 8) | C_Sbox[w & 0xff];
}

// Doubles a byte in AES's field GF(2^8). The cast drops the bit shifted out and 0x1b folds it back
// in: 0x80 gives 0x1b, 0x40 gives 0x80.
uint8_t Xtime(uint8_t b) { return static_cast<uint8_t>((b << 1) ^ ((b & 0x80) ? 0x1b : 0)); }

// Adds one to the last four bytes as a big-endian number, so 00 00 00 ff becomes 00 00 01 00. A
// carry stops at byte 12 and leaves the nonce in bytes 0 to 11 untouched.
void IncrementCounter(std::array<uint8_t, 16>& c) {
  for (int i = 15; i >= 12; --i)
    if (++c[static_cast<size_t>(i)] != 0) break;
}

}  // namespace

// Reads 32 key bytes and 12 nonce bytes. A nonce must not be used twice with one key, since the
// key stream would repeat.
void AesGcm::Start(const uint8_t* key, const uint8_t* nonce) {
  // Key expansion, 14 rounds.
  for (int i = 0; i < 8; ++i)
    _roundKeys[static_cast<size_t>(i)] = (uint32_t{key[4 * i]} << 24) | (uint32_t{key[4 * i + 1]} << 16) |
                                         (uint32_t{key[4 * i + 2]} << 8) | key[4 * i + 3];
  uint8_t rcon = 1;
  for (size_t i = 8; i < 60; ++i) {
    uint32_t t = _roundKeys[i - 1];
    if (i % 8 == 0) {
      // Rotates the word left by one byte before substitution: 0x01020304 becomes 0x02030401.
      t = SubWord((t << 8) | (t >> 24)) ^ (uint32_t{rcon} << 24);
      rcon = Xtime(rcon);
    } else if (i % 8 == 4) {
      t = SubWord(t);
    }
    _roundKeys[i] = _roundKeys[i - 8] ^ t;
  }
  const uint8_t zero[16] = {};
  // The hash key is the encrypted zero block, so the round keys must be complete by now.
  EncryptBlock(zero, _h.data());
  std::memcpy(_j0.data(), nonce, C_NonceBytes);
  _j0[12] = _j0[13] = _j0[14] = 0;
  _j0[15] = 1;
  // Crypt increments the counter before using it, so text starts at counter value 2. Value 1 stays
  // in _j0 for masking the tag.
  _counter = _j0;
  _x = {};
  // 16 marks the key stream as used up, which makes the first text byte generate a block.
  _keyStreamUsed = 16;
  _pendingBytes = 0;
  _aadBytes = _textBytes = 0;
}

void AesGcm::EncryptBlock(const uint8_t* in, uint8_t* out) const {
  uint8_t s[16];
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      s[4 * c + r] = static_cast<uint8_t>(in[4 * c + r] ^ (_roundKeys[static_cast<size_t>(c)] >> (24 - 8 * r)));
  for (int round = 1; round <= 14; ++round) {
    // A second buffer is needed because ShiftRows reads from other columns: column 3, row 1 comes
    // from s[1], in column 0.
    uint8_t t[16];
    // SubBytes and ShiftRows.
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) t[4 * c + r] = C_Sbox[s[4 * ((c + r) % 4) + r]];
    if (round != 14) {
      // MixColumns.
      for (int c = 0; c < 4; ++c) {
        uint8_t* a = t + 4 * c;
        // Both values are taken before a[0] is overwritten, as the last of the four lines still
        // needs the old a[0].
        const uint8_t all = a[0] ^ a[1] ^ a[2] ^ a[3], a0 = a[0];
        a[0] = static_cast<uint8_t>(a[0] ^ all ^ Xtime(a[0] ^ a[1]));
        a[1] = static_cast<uint8_t>(a[1] ^ all ^ Xtime(a[1] ^ a[2]));
        a[2] = static_cast<uint8_t>(a[2] ^ all ^ Xtime(a[2] ^ a[3]));
        a[3] = static_cast<uint8_t>(a[3] ^ all ^ Xtime(a[3] ^ a0));
      }
    }
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r)
        s[4 * c + r] = static_cast<uint8_t>(
            t[4 * c + r] ^ (_roundKeys[static_cast<size_t>(4 * round + c)] >> (24 - 8 * r)));
  }
  std::memcpy(out, s, 16);
}

// X = (X ^ block) * H in GF(2^128), bit by bit.
void AesGcm::Ghash(const uint8_t* block) {
  uint8_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = _x[static_cast<size_t>(i)] ^ block[i];
  uint8_t z[16] = {}, v[16];
  std::memcpy(v, _h.data(), 16);
  for (int i = 0; i < 128; ++i) {
    // GCM counts bits from the top of byte 0, so bit 0 is the mask 0x80 and multiplying by x is a
    // right shift.
    if (x[i / 8] & (0x80 >> (i % 8)))
      for (int k = 0; k < 16; ++k) z[k] ^= v[k];
    const bool lsb = v[15] & 1;
    // Runs from the last byte down so that v[k - 1] still has its old value when its low bit moves
    // into v[k].
    for (int k = 15; k > 0; --k) v[k] = static_cast<uint8_t>((v[k] >> 1) | (v[k - 1] << 7));
    v[0] >>= 1;
    if (lsb) v[0] ^= 0xe1;
  }
  std::memcpy(_x.data(), z, 16);
}

// Fills an unfinished block with zeros and hashes it. After 20 bytes, one block is already hashed,
// 4 bytes are pending and 12 zeros are added. With nothing pending it does nothing, so no extra
// zero block enters the hash.
void AesGcm::GhashPartial() {
  if (_pendingBytes == 0) return;
  for (size_t i = _pendingBytes; i < 16; ++i) _pending[i] = 0;
  Ghash(_pending.data());
  _pendingBytes = 0;
}

void AesGcm::Aad(const uint8_t* data, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    _pending[_pendingBytes++] = data[i];
    if (_pendingBytes == 16) {
      Ghash(_pending.data());
      _pendingBytes = 0;
    }
  }
  _aadBytes += n;
}

void AesGcm::Crypt(const uint8_t* in, uint8_t* out, size_t n, bool encrypting) {
  // The additional data is padded to a block before the text starts.
  if (_textBytes == 0) GhashPartial();
  for (size_t i = 0; i < n; ++i) {
    // Unused key stream is kept between calls, so a piece may end in the middle of a block.
    if (_keyStreamUsed == 16) {
      IncrementCounter(_counter);
      EncryptBlock(_counter.data(), _keyStream.data());
      _keyStreamUsed = 0;
    }
    // The hash takes the cipher text in both directions. It is picked up before out[i] is written,
    // because in and out may be the same buffer.
    const uint8_t c = encrypting ? static_cast<uint8_t>(in[i] ^ _keyStream[_keyStreamUsed]) : in[i];
    out[i] = static_cast<uint8_t>(in[i] ^ _keyStream[_keyStreamUsed++]);
    _pending[_pendingBytes++] = c;
    if (_pendingBytes == 16) {
      Ghash(_pending.data());
      _pendingBytes = 0;
    }
  }
  _textBytes += n;
}

void AesGcm::Encrypt(const uint8_t* in, uint8_t* out, size_t n) { Crypt(in, out, n, true); }
void AesGcm::Decrypt(const uint8_t* in, uint8_t* out, size_t n) { Crypt(in, out, n, false); }

// Pads the last text block and adds the length block to the hash, which changes _x. Take the tag
// once, after the last piece, and call Start before the next message.
std::array<uint8_t, AesGcm::C_TagBytes> AesGcm::Tag() {
  GhashPartial();
  uint8_t lengths[16];
  // Lengths are hashed in bits, as two big-endian 64-bit numbers: 20 bytes of additional data give
  // 160, so lengths[7] is 0xa0.
  const uint64_t bits[2] = {_aadBytes * 8, _textBytes * 8};
  for (int h = 0; h < 2; ++h)
    for (int i = 0; i < 8; ++i) lengths[8 * h + i] = static_cast<uint8_t>(bits[h] >> (56 - 8 * i));
  Ghash(lengths);
  std::array<uint8_t, C_TagBytes> tag{};
  EncryptBlock(_j0.data(), tag.data());
  for (size_t i = 0; i < 16; ++i) tag[i] ^= _x[i];
  return tag;
}

}  // namespace webcompat
