#pragma once
// The identity name and card number in the key-value store, sealed with
// AES-256-GCM. The key is 32 random bytes in a file of its own beside the
// store ("identity.key", readable by the user only), so the store file, its
// log and any copy of them hold no identity in the clear. A value is bound
// to its key name: moved to another key it no longer opens.
#include <string>
#include <string_view>

namespace game {

class IdentityVault {
 public:
  static constexpr const char* C_KeyFileName = "identity.key";
  static constexpr std::string_view C_SealedPrefix = "sealed1:";

  // The value under key, opened. A value in the clear (written by an earlier
  // version) is sealed in its place at once and the store flushed, so the
  // clear text is gone from the file. A sealed value that does not open (key
  // file lost, value altered) is removed and reads as empty.
  static std::string Load(std::string_view key);
  // Seals and writes the value; an empty value is written as it is.
  static bool Store(std::string_view key, std::string_view value);

  // The key file that goes with the open store.
  static std::string KeyFilePath();
  // Forgets the key read from disk (tests switch data folders).
  static void ForgetKey();

  // The sealing itself, for tests: absent when the value does not open.
  static std::string Seal(std::string_view key, std::string_view value);
  static bool Open(std::string_view key, std::string_view sealed, std::string& out);
};

}  // namespace game
