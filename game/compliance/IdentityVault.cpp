#include "game/compliance/IdentityVault.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/compliance/IdentityMemory.h"

namespace game {
namespace {

constexpr size_t C_KeyBytes = 32;
constexpr size_t C_NonceBytes = 12;
constexpr size_t C_TagBytes = 16;

struct KeyState {
  std::string Path;  // the file the key was read from
  std::array<unsigned char, C_KeyBytes> Key{};
  bool Loaded = false;
};
KeyState& K() {
  static KeyState k;
  return k;
}

// Sets missing only when no file exists, so Key can tell a first run from a damaged file. A
// symbolic link, a non-regular file or any size but 32 bytes fails without being missing. The
// checks use the open descriptor, so they concern the very file that is read.
bool ReadKeyFile(const std::string& path, std::array<unsigned char, C_KeyBytes>& key, bool& missing) {
  missing = false;
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    missing = errno == ENOENT;
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == static_cast<off_t>(C_KeyBytes) &&
            ::read(fd, key.data(), C_KeyBytes) == static_cast<ssize_t>(C_KeyBytes);
  // Readable by others means it was copied or unpacked carelessly: close it up.
  if (ok && (st.st_mode & 077) != 0) {
    // Mode 0644 masked with 077 leaves 044, so it is tightened to 0600. If that fails, the key is
    // treated as unreadable and Key moves the file aside.
    if (::fchmod(fd, 0600) != 0) ok = false;
    eng::Log::Error("IdentityVault: key file was readable by others; now the user's only");
  }
  ::close(fd);
  return ok;
}

// O_EXCL never overwrites an existing key, which is why Key renames a bad file first. The data is
// synced before success is reported, so no value is sealed with a key that was not flushed, and a
// partly written file is removed.
bool WriteNewKeyFile(const std::string& path, std::array<unsigned char, C_KeyBytes>& key) {
  if (RAND_bytes(key.data(), static_cast<int>(C_KeyBytes)) != 1) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::write(fd, key.data(), C_KeyBytes) == static_cast<ssize_t>(C_KeyBytes) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) ::unlink(path.c_str());
  return ok;
}

// The key for the open store; made on first need when create is set.
const unsigned char* Key(bool create) {
  KeyState& k = K();
  const std::string path = IdentityVault::KeyFilePath();
  // The path is compared on each call, so switching to a store in another folder loads that
  // folder's key.
  if (k.Loaded && k.Path == path) return k.Key.data();
  k.Loaded = false;
  bool missing = false;
  if (!ReadKeyFile(path, k.Key, missing)) {
    if (!missing) {
      // Unreadable or of the wrong size: nothing sealed with it can open any
      // more, so a fresh key replaces it.
      eng::Log::Error("IdentityVault: key file unreadable; starting a new one");
      std::error_code ec;
      std::filesystem::rename(path, path + ".broken", ec);
    }
    // Open asks without create, because a fresh key could not open anything sealed earlier.
    if (!create || !WriteNewKeyFile(path, k.Key)) return nullptr;
  }
  k.Path = path;
  k.Loaded = true;
  return k.Key.data();
}

std::string Base64(const std::vector<unsigned char>& in) {
  // Four characters for every three bytes, rounded up: 39 bytes give 52. EVP_EncodeBlock also
  // writes a closing NUL, which lands on the string's own terminator.
  std::string out(4 * ((in.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), in.data(), static_cast<int>(in.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

bool Unbase64(std::string_view in, std::vector<unsigned char>& out) {
  if (in.empty() || in.size() % 4 != 0 || in.size() > (1u << 16)) return false;
  out.assign(3 * in.size() / 4, 0);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
  if (n < 0) return false;
  // EVP_DecodeBlock counts padding as zero bytes, so they are cut off here: "QQ==" decodes to 3
  // bytes, less 2 for padding, leaving 1.
  size_t pad = in.back() == '=' ? (in[in.size() - 2] == '=' ? 2 : 1) : 0;
  out.resize(static_cast<size_t>(n) - pad);
  return true;
}

struct CipherCtx {
  EVP_CIPHER_CTX* C = EVP_CIPHER_CTX_new();
  ~CipherCtx() { EVP_CIPHER_CTX_free(C); }
};

}  // namespace

std::string IdentityVault::KeyFilePath() {
  return (std::filesystem::path(eng::Prefs::Store().FilePath()).parent_path() / C_KeyFileName).string();
}

void IdentityVault::ForgetKey() { K() = KeyState{}; }

std::string IdentityVault::Seal(std::string_view name, std::string_view value) {
  const unsigned char* key = Key(true);
  if (!key) return {};
  // GCM ciphertext is as long as its input, so an 11-byte value needs 12 + 11 + 16 = 39 bytes.
  std::vector<unsigned char> blob(C_NonceBytes + value.size() + C_TagBytes);
  // A nonce must not repeat under the same key or GCM loses its protection, so each call draws a
  // new one.
  if (RAND_bytes(blob.data(), static_cast<int>(C_NonceBytes)) != 1) return {};
  CipherCtx ctx;
  int len = 0;
  // The update with a null output feeds in the name as authenticated data and has to come before
  // the value. The tag can be fetched only after the final step.
  bool ok = ctx.C && EVP_EncryptInit_ex(ctx.C, EVP_aes_256_gcm(), nullptr, key, blob.data()) == 1 &&
            EVP_EncryptUpdate(ctx.C, nullptr, &len, reinterpret_cast<const unsigned char*>(name.data()),
                              static_cast<int>(name.size())) == 1 &&
            EVP_EncryptUpdate(ctx.C, blob.data() + C_NonceBytes, &len,
                              reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size())) == 1 &&
            EVP_EncryptFinal_ex(ctx.C, blob.data() + C_NonceBytes + len, &len) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.C, EVP_CTRL_GCM_GET_TAG, static_cast<int>(C_TagBytes),
                                blob.data() + C_NonceBytes + value.size()) == 1;
  if (!ok) return {};
  return std::string(C_SealedPrefix) + Base64(blob);
}

bool IdentityVault::Open(std::string_view name, std::string_view sealed, std::string& out) {
  if (sealed.substr(0, C_SealedPrefix.size()) != C_SealedPrefix) return false;
  std::vector<unsigned char> blob;
  // The minimum of 28 bytes keeps the subtraction for n below from wrapping around; exactly 28 is
  // a sealed empty value.
  if (!Unbase64(sealed.substr(C_SealedPrefix.size()), blob) || blob.size() < C_NonceBytes + C_TagBytes) return false;
  const unsigned char* key = Key(false);
  if (!key) return false;
  const size_t n = blob.size() - C_NonceBytes - C_TagBytes;
  std::string plain(n, '\0');
  CipherCtx ctx;
  int len = 0;
  bool ok = ctx.C && EVP_DecryptInit_ex(ctx.C, EVP_aes_256_gcm(), nullptr, key, blob.data()) == 1 &&
            EVP_DecryptUpdate(ctx.C, nullptr, &len, reinterpret_cast<const unsigned char*>(name.data()),
                              static_cast<int>(name.size())) == 1 &&
            EVP_DecryptUpdate(ctx.C, reinterpret_cast<unsigned char*>(plain.data()), &len, blob.data() + C_NonceBytes,
                              static_cast<int>(n)) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.C, EVP_CTRL_GCM_SET_TAG, static_cast<int>(C_TagBytes),
                                blob.data() + C_NonceBytes + n) == 1 &&
            EVP_DecryptFinal_ex(ctx.C, reinterpret_cast<unsigned char*>(plain.data()) + len, &len) == 1;
  // The final step verifies the tag, so decrypted bytes reach out only after it succeeds; on
  // failure out is left untouched.
  if (!ok) return false;
  out = std::move(plain);
  return true;
}

std::string IdentityVault::Load(std::string_view key) {
  IdentityMemory::Hold();
  const std::string stored = eng::Prefs::GetString(key);
  if (stored.empty()) return {};
  std::string value;
  if (stored.substr(0, C_SealedPrefix.size()) == C_SealedPrefix) {
    if (Open(key, stored, value)) return value;
    eng::Log::Error("IdentityVault: " + std::string(key) + " does not open; removed");
    eng::Prefs::DeleteKey(key);
    eng::Prefs::Save();
    return {};
  }
  // Kept in the clear by an earlier version: seal it now.
  if (!Store(key, stored)) {
    eng::Log::Error("IdentityVault: " + std::string(key) + " cannot be sealed; removed");
    eng::Prefs::DeleteKey(key);
  }
  eng::Prefs::Save();
  return stored;
}

bool IdentityVault::Store(std::string_view key, std::string_view value) {
  // Load treats an empty string as no value, so there is nothing to seal. Store does not flush the
  // preferences; that is left to the caller.
  if (value.empty()) return eng::Prefs::SetString(key, "");
  std::string sealed = Seal(key, value);
  if (sealed.empty()) {
    eng::Log::Error("IdentityVault: no key to seal " + std::string(key) + "; not stored");
    return false;
  }
  return eng::Prefs::SetString(key, sealed);
}

}  // namespace game
