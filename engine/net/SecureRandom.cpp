/*
 * Fills buffers from the system's random source in a loop, since one call may deliver less than
 * asked.
 */
#include "engine/net/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>

namespace eng {

bool SecureRandom::Fill(void* data, size_t size) {
  auto* p = static_cast<unsigned char*>(data);
  while (size > 0) {
#ifdef __EMSCRIPTEN__
    // The browser's crypto.getRandomValues, 256 bytes at most a call.
    size_t n = size < 256 ? size : 256;
    if (getentropy(p, n) != 0) return false;
#else
    ssize_t n = getrandom(p, size, 0);
    if (n < 0) {
      // A signal interrupted the call before it delivered bytes, so the same request is repeated.
      if (errno == EINTR) continue;
      return false;
    }
#endif
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::optional<uint64_t> SecureRandom::UInt64() {
  uint64_t v = 0;
  if (!Fill(&v, sizeof v)) return std::nullopt;
  return v;
}

}  // namespace eng
