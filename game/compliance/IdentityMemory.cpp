#include "game/compliance/IdentityMemory.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <atomic>
#include <cstring>

#include "engine/core/Log.h"

namespace game {
namespace {
std::atomic<bool> g_held{false};
}

void IdentityMemory::Hold() {
  if (g_held.exchange(true)) return;
#ifdef __linux__  // desktop Linux and Android
  if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
    eng::Log::Error("IdentityMemory: cannot keep the process out of core dumps");
  else
    eng::Log::Info("IdentityMemory: core dumps off for this run (an identity is held)");
#endif
  // Elsewhere (a browser page) there is no core file to keep it out of.
}

bool IdentityMemory::Held() {
#ifdef __linux__
  return g_held.load() && prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0;
#else
  return g_held.load();
#endif
}

void IdentityMemory::Wipe(std::string& text) {
  // The whole capacity: a shorter value may sit over a longer one's bytes.
  text.resize(text.capacity());
  explicit_bzero(text.data(), text.size());
  text.clear();
}

}  // namespace game
