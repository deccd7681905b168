// The web build's portable AES-256-GCM against libcrypto's: the same cipher
// text and tag for the same key, nonce, additional data and text, whatever
// the lengths and however the text is cut into pieces.
#include "web/compat/AesGcm.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// libcrypto's cipher text with the tag appended.
Bytes Reference(const Bytes& key, const Bytes& nonce, const Bytes& aad, const Bytes& text) {
  EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
  Bytes out(text.size() + 16);
  int len = 0;
  EXPECT_EQ(EVP_EncryptInit_ex(c, EVP_aes_256_gcm(), nullptr, key.data(), nonce.data()), 1);
  EXPECT_EQ(EVP_EncryptUpdate(c, nullptr, &len, aad.data(), static_cast<int>(aad.size())), 1);
  EXPECT_EQ(EVP_EncryptUpdate(c, out.data(), &len, text.data(), static_cast<int>(text.size())), 1);
  EXPECT_EQ(EVP_EncryptFinal_ex(c, out.data() + len, &len), 1);
  EXPECT_EQ(EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_GET_TAG, 16, out.data() + text.size()), 1);
  EVP_CIPHER_CTX_free(c);
  return out;
}

// Ours, the text fed in pieces of `piece` bytes (0: all at once).
Bytes Ours(const Bytes& key, const Bytes& nonce, const Bytes& aad, const Bytes& text, size_t piece) {
  webcompat::AesGcm g;
  g.Start(key.data(), nonce.data());
  g.Aad(aad.data(), aad.size());
  Bytes out(text.size() + 16);
  const size_t step = piece ? piece : (text.empty() ? 1 : text.size());
  for (size_t at = 0; at < text.size(); at += step) g.Encrypt(text.data() + at, out.data() + at, std::min(step, text.size() - at));
  auto tag = g.Tag();
  std::copy(tag.begin(), tag.end(), out.begin() + static_cast<long>(text.size()));
  return out;
}

Bytes Random(std::mt19937& rng, size_t n) {
  Bytes b(n);
  for (auto& x : b) x = static_cast<uint8_t>(rng());
  return b;
}

TEST(AesGcmTest, MatchesLibcryptoForEveryLengthAndPieceSize) {
  std::mt19937 rng(7);
  for (size_t textLen : {0, 1, 15, 16, 17, 31, 32, 33, 64, 100, 257}) {
    for (size_t aadLen : {0, 1, 16, 20, 33}) {
      Bytes key = Random(rng, 32), nonce = Random(rng, 12), aad = Random(rng, aadLen), text = Random(rng, textLen);
      const Bytes want = Reference(key, nonce, aad, text);
      for (size_t piece : {0, 1, 5, 16}) {
        EXPECT_EQ(Ours(key, nonce, aad, text, piece), want) << "text " << textLen << " aad " << aadLen << " piece " << piece;
      }
    }
  }
}

TEST(AesGcmTest, DecryptionGivesBackTheTextAndTheSameTag) {
  std::mt19937 rng(11);
  Bytes key = Random(rng, 32), nonce = Random(rng, 12), aad = Random(rng, 9), text = Random(rng, 45);
  Bytes sealed = Ours(key, nonce, aad, text, 0);
  webcompat::AesGcm g;
  g.Start(key.data(), nonce.data());
  g.Aad(aad.data(), aad.size());
  Bytes plain(text.size());
  g.Decrypt(sealed.data(), plain.data(), text.size());
  EXPECT_EQ(plain, text);
  auto tag = g.Tag();
  EXPECT_TRUE(std::equal(tag.begin(), tag.end(), sealed.begin() + static_cast<long>(text.size())));

  // A changed byte of cipher text gives another tag.
  sealed[3] ^= 1;
  g.Start(key.data(), nonce.data());
  g.Aad(aad.data(), aad.size());
  g.Decrypt(sealed.data(), plain.data(), text.size());
  tag = g.Tag();
  EXPECT_FALSE(std::equal(tag.begin(), tag.end(), sealed.begin() + static_cast<long>(text.size())));
}

}  // namespace
