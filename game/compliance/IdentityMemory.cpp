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
#ifdef __linux__  // desktop Linux and Android
  // The process's own state decides, not a flag: a child of a process that
  // held one, or anything that switched dumping back on, is covered again.
  if (prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0 && prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
    if (!g_held.exchange(true)) eng::Log::Error("IdentityMemory: cannot keep the process out of core dumps");
    return;
  }
#endif
  // Elsewhere (a browser page) there is no core file to keep it out of.
  if (!g_held.exchange(true)) eng::Log::Info("IdentityMemory: core dumps off for this run (an identity is held)");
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
