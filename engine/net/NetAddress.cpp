/*
 * Wraps a sockaddr_storage so that IPv4 and IPv6 addresses share one value type. An address comes
 * from numeric text through Parse or from the bytes a socket call filled in, and both routes end
 * in the copying constructor. The stored length doubles as the "is set" flag: Family reads it
 * first, and the accessors choose their sockaddr layout by Family.
 */
#include "engine/net/NetAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

namespace eng {

NetAddress::NetAddress(const sockaddr* sa, socklen_t length) {
  // A null, empty or oversized source leaves the object as default-built, with length 0, so the
  // copy can't run past _storage.
  if (sa && length > 0 && static_cast<size_t>(length) <= sizeof _storage) {
    std::memcpy(&_storage, sa, static_cast<size_t>(length));
    _length = length;
  }
}

// Tries IPv4 first, then IPv6. inet_pton takes numeric text only, so a host name yields nullopt
// and no lookup is made.
std::optional<NetAddress> NetAddress::Parse(const std::string& ip, uint16_t port) {
  sockaddr_in v4{};
  if (inet_pton(AF_INET, ip.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    // Ports are kept in network byte order, hence htons here and ntohs in Port.
    v4.sin_port = htons(port);
    return NetAddress(reinterpret_cast<sockaddr*>(&v4), sizeof v4);
  }
  sockaddr_in6 v6{};
  if (inet_pton(AF_INET6, ip.c_str(), &v6.sin6_addr) == 1) {
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(port);
    return NetAddress(reinterpret_cast<sockaddr*>(&v6), sizeof v6);
  }
  return std::nullopt;
}

AddressFamily NetAddress::Family() const {
  if (_length == 0) return AddressFamily::Any;
  return _storage.ss_family == AF_INET6 ? AddressFamily::IPv6 : AddressFamily::IPv4;
}

uint16_t NetAddress::Port() const {
  if (Family() == AddressFamily::IPv4) return ntohs(reinterpret_cast<const sockaddr_in*>(&_storage)->sin_port);
  if (Family() == AddressFamily::IPv6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&_storage)->sin6_port);
  return 0;
}

// Does nothing on an empty address, since Family is then Any.
void NetAddress::SetPort(uint16_t port) {
  if (Family() == AddressFamily::IPv4) reinterpret_cast<sockaddr_in*>(&_storage)->sin_port = htons(port);
  if (Family() == AddressFamily::IPv6) reinterpret_cast<sockaddr_in6*>(&_storage)->sin6_port = htons(port);
}

std::string NetAddress::Ip() const {
  // INET6_ADDRSTRLEN fits the longest text of either family with its terminator; the zero fill
  // makes an empty address give "".
  char buf[INET6_ADDRSTRLEN] = {};
  if (Family() == AddressFamily::IPv4)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&_storage)->sin_addr, buf, sizeof buf);
  else if (Family() == AddressFamily::IPv6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&_storage)->sin6_addr, buf, sizeof buf);
  return buf;
}

bool NetAddress::IsLoopback() const {
  if (Family() == AddressFamily::IPv4) {
    uint32_t a = ntohl(reinterpret_cast<const sockaddr_in*>(&_storage)->sin_addr.s_addr);
    return (a >> 24) == 127;
  }
  if (Family() == AddressFamily::IPv6)
    return IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(&_storage)->sin6_addr);
  return false;
}

}  // namespace eng
