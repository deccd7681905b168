// libcrypto's calls for the web build (see openssl/evp.h).
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/random.h>

#include <cstring>
#include <string_view>

#include "AesGcm.h"

// Only the address matters: Init compares the pointer with C_Aes256Gcm and accepts no other
// cipher.
struct evp_cipher_st {
  int Unused;
};
// Tag holds the computed tag when encrypting and the expected one when decrypting. HasTag tells
// whether it has been filled since the last Init.
struct evp_cipher_ctx_st {
  webcompat::AesGcm Gcm;
  bool Started = false, Encrypting = false, HasTag = false;
  unsigned char Tag[16] = {};
};

namespace {
const evp_cipher_st C_Aes256Gcm{0};

// Cipher, key and nonce must all come in one call; a null for any of them returns 0 and leaves the
// context as it was. A context may be started again, which forgets the earlier tag.
int Init(EVP_CIPHER_CTX* ctx, const EVP_CIPHER* cipher, const unsigned char* key, const unsigned char* iv,
         bool encrypting) {
  if (!ctx || cipher != &C_Aes256Gcm || !key || !iv) return 0;
  ctx->Gcm.Start(key, iv);
  ctx->Started = true;
  ctx->Encrypting = encrypting;
  ctx->HasTag = false;
  return 1;
}

// Fails if the context was started for the other direction. Output is always as long as the input,
// since counter mode holds nothing back for the final call.
int Update(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl, const unsigned char* in, int inl, bool encrypting) {
  if (!ctx || !ctx->Started || ctx->Encrypting != encrypting || inl < 0 || !outl) return 0;
  const auto n = static_cast<size_t>(inl);
  if (!out) {
    ctx->Gcm.Aad(in, n);  // a null output takes additional data
  } else if (encrypting) {
    ctx->Gcm.Encrypt(in, out, n);
  } else {
    ctx->Gcm.Decrypt(in, out, n);
  }
  *outl = inl;
  return 1;
}

constexpr std::string_view C_B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

const EVP_CIPHER* EVP_aes_256_gcm() { return &C_Aes256Gcm; }
EVP_CIPHER_CTX* EVP_CIPHER_CTX_new() { return new evp_cipher_ctx_st(); }
void EVP_CIPHER_CTX_free(EVP_CIPHER_CTX* ctx) { delete ctx; }

// The tag can be read only after EVP_EncryptFinal_ex has computed it; before that the result is 0.
// An expected tag must be set after EVP_DecryptInit_ex, which clears HasTag, and before
// EVP_DecryptFinal_ex.
int EVP_CIPHER_CTX_ctrl(EVP_CIPHER_CTX* ctx, int type, int arg, void* ptr) {
  if (!ctx || !ctx->Started || arg != 16 || !ptr) return 0;
  if (type == EVP_CTRL_GCM_GET_TAG && ctx->Encrypting) {
    std::memcpy(ptr, ctx->Tag, 16);
    return ctx->HasTag ? 1 : 0;
  }
  if (type == EVP_CTRL_GCM_SET_TAG && !ctx->Encrypting) {
    std::memcpy(ctx->Tag, ptr, 16);
    ctx->HasTag = true;
    return 1;
  }
  return 0;
}

int EVP_EncryptInit_ex(EVP_CIPHER_CTX* ctx, const EVP_CIPHER* cipher, ENGINE*, const unsigned char* key,
                       const unsigned char* iv) {
  return Init(ctx, cipher, key, iv, true);
}
int EVP_DecryptInit_ex(EVP_CIPHER_CTX* ctx, const EVP_CIPHER* cipher, ENGINE*, const unsigned char* key,
                       const unsigned char* iv) {
  return Init(ctx, cipher, key, iv, false);
}
int EVP_EncryptUpdate(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl, const unsigned char* in, int inl) {
  return Update(ctx, out, outl, in, inl, true);
}
int EVP_DecryptUpdate(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outl, const unsigned char* in, int inl) {
  return Update(ctx, out, outl, in, inl, false);
}

int EVP_EncryptFinal_ex(EVP_CIPHER_CTX* ctx, unsigned char*, int* outl) {
  if (!ctx || !ctx->Started || !ctx->Encrypting || !outl) return 0;
  auto tag = ctx->Gcm.Tag();
  std::memcpy(ctx->Tag, tag.data(), 16);
  ctx->HasTag = true;
  *outl = 0;
  return 1;
}

// Returns 1 only if the computed tag equals the expected one. EVP_DecryptUpdate has already handed
// out the plain text by then, so the caller must discard it when this returns 0.
int EVP_DecryptFinal_ex(EVP_CIPHER_CTX* ctx, unsigned char*, int* outl) {
  if (!ctx || !ctx->Started || ctx->Encrypting || !ctx->HasTag || !outl) return 0;
  auto tag = ctx->Gcm.Tag();
  unsigned char diff = 0;
  // Collects the differences of all 16 bytes instead of stopping at the first, so the time taken
  // does not depend on where they differ.
  for (size_t i = 0; i < 16; ++i) diff = static_cast<unsigned char>(diff | (tag[i] ^ ctx->Tag[i]));
  *outl = 0;
  return diff == 0 ? 1 : 0;
}

// Writes four characters for each three bytes or part of them, then a zero byte that the result
// does not count; t needs room for both. The single byte 0x4d gives indexes 19 and 16, so "TQ=="
// and a result of 4.
int EVP_EncodeBlock(unsigned char* t, const unsigned char* f, int n) {
  int o = 0;
  for (int i = 0; i < n; i += 3) {
    const unsigned v = (unsigned{f[i]} << 16) | (i + 1 < n ? unsigned{f[i + 1]} << 8 : 0u) | (i + 2 < n ? f[i + 2] : 0u);
    t[o++] = static_cast<unsigned char>(C_B64[(v >> 18) & 63]);
    t[o++] = static_cast<unsigned char>(C_B64[(v >> 12) & 63]);
    t[o++] = i + 1 < n ? static_cast<unsigned char>(C_B64[(v >> 6) & 63]) : '=';
    t[o++] = i + 2 < n ? static_cast<unsigned char>(C_B64[v & 63]) : '=';
  }
  t[o] = 0;
  return o;
}

// As libcrypto: whole blocks only, padding decoded as zero bytes (the caller
// drops them), -1 on anything else. Leading and trailing blanks are skipped.
int EVP_DecodeBlock(unsigned char* t, const unsigned char* f, int n) {
  while (n > 0 && (*f == ' ' || *f == '\t')) ++f, --n;
  while (n > 3 && (f[n - 1] == ' ' || f[n - 1] == '\t' || f[n - 1] == '\r' || f[n - 1] == '\n')) --n;
  if (n % 4 != 0) return -1;
  int o = 0;
  for (int i = 0; i < n; i += 4) {
    unsigned v = 0;
    for (int k = 0; k < 4; ++k) {
      const unsigned char c = f[i + k];
      unsigned d;
      // Padding is accepted only in the last two places of the final group; anywhere else the
      // lookup fails and the result is -1. "TQ==" decodes to 0x4d, 0, 0 and returns 3.
      if (c == '=' && i + 4 == n && k >= 2) {
        d = 0;
      } else {
        auto p = C_B64.find(static_cast<char>(c));
        if (p == std::string_view::npos) return -1;
        d = static_cast<unsigned>(p);
      }
      v = (v << 6) | d;
    }
    t[o++] = static_cast<unsigned char>(v >> 16);
    t[o++] = static_cast<unsigned char>(v >> 8);
    t[o++] = static_cast<unsigned char>(v);
  }
  return o;
}

int RAND_bytes(unsigned char* buf, int num) {
  for (int done = 0; done < num;) {
    // getentropy refuses more than 256 bytes at a time, so 600 bytes are fetched as 256, 256 and
    // 88.
    const int n = num - done < 256 ? num - done : 256;
    if (getentropy(buf + done, static_cast<size_t>(n)) != 0) return 0;
    done += n;
  }
  return 1;
}
