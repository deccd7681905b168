/*
 * Answers from a process-wide atomic override if one is set, otherwise by walking the system's
 * interface list afresh on each call.
 */
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>

namespace eng {
namespace {
// -1: no override, else the overriding NetworkReachability value. Read from
// worker threads too.
std::atomic<int> g_override{-1};
}  // namespace

NetworkReachability Reachability::Query() {
  if (int o = g_override.load(std::memory_order_acquire); o >= 0) return static_cast<NetworkReachability>(o);
  ifaddrs* list = nullptr;
  // A failed listing counts as no network.
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool any = false;
  for (ifaddrs* i = list; i && !any; i = i->ifa_next) {
    // getifaddrs may list interfaces without an address, so the pointer is tested before the
    // family is read.
    if (!i->ifa_addr) continue;
    int fam = i->ifa_addr->sa_family;
    if (fam != AF_INET && fam != AF_INET6) continue;
    unsigned flags = i->ifa_flags;
    // The loop stops at the first interface that passes all three flags.
    any = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return any ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Reachability::SetOverride(std::optional<NetworkReachability> value) {
  // -1 lies outside the enum's values, so Query reads it as no override.
  g_override.store(value ? static_cast<int>(*value) : -1, std::memory_order_release);
}

}  // namespace eng
