/*
 * Checks the form of a host name, then asks getaddrinfo for its addresses and returns them, or an
 * error text, in a DnsResult.
 */
#include "engine/net/Dns.h"

#include <netdb.h>

#include <cctype>

namespace eng {

bool Dns::IsValidHostName(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  if (NetAddress::Parse(host)) return true;
  size_t label = 0;
  for (char c : host) {
    // An empty label is refused, as in "a..b" or ".a", but one trailing dot passes because the
    // last label is not checked after the loop.
    if (c == '.') {
      if (label == 0) return false;
      label = 0;
      continue;
    }
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    if (++label > 63) return false;
  }
  return true;
}

DnsResult Dns::Resolve(const std::string& host, AddressFamily family) {
  DnsResult r;
  if (!IsValidHostName(host)) {
    r.Error = "invalid host name '" + host + "'";
    return r;
  }
  addrinfo hints{};
  hints.ai_family = family == AddressFamily::IPv4 ? AF_INET : family == AddressFamily::IPv6 ? AF_INET6 : AF_UNSPEC;
  // Naming one socket type keeps getaddrinfo from listing each address once per type.
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* list = nullptr;
  int rc = getaddrinfo(host.c_str(), nullptr, &hints, &list);
  if (rc != 0) {
    r.Error = std::string("cannot resolve '") + host + "': " + gai_strerror(rc);
    return r;
  }
  for (addrinfo* a = list; a; a = a->ai_next) r.Addresses.emplace_back(a->ai_addr, a->ai_addrlen);
  freeaddrinfo(list);
  if (r.Addresses.empty()) r.Error = "no address for '" + host + "'";
  return r;
}

}  // namespace eng
