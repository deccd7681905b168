#pragma once
// Host name resolution through the system resolver (blocking).
#include <string>
#include <vector>

#include "engine/net/NetAddress.h"

namespace eng {

struct DnsResult {
  std::vector<NetAddress> Addresses;  // in the resolver's order; ports are 0
  std::string Error;                  // empty on success
  bool Ok() const { return Error.empty() && !Addresses.empty(); }
};

class Dns {
 public:
  // A malformed name (empty, over 253 characters, characters no host name
  // has) is refused without asking the resolver.
  static DnsResult Resolve(const std::string& host, AddressFamily family = AddressFamily::Any);
  static bool IsValidHostName(const std::string& host);
};

}  // namespace eng
