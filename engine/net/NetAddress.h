#pragma once
// One IPv4 or IPv6 socket address (address and port), as DNS answers it and
// sockets take it.
#include <sys/socket.h>

#include <cstdint>
#include <optional>
#include <string>

namespace eng {

enum class AddressFamily { Any, IPv4, IPv6 };

class NetAddress {
 public:
  NetAddress() = default;
  NetAddress(const sockaddr* sa, socklen_t length);

  // A numeric address ("127.0.0.1", "::1"); absent for anything else.
  static std::optional<NetAddress> Parse(const std::string& ip, uint16_t port = 0);

  AddressFamily Family() const;
  uint16_t Port() const;
  void SetPort(uint16_t port);
  std::string Ip() const;
  bool IsLoopback() const;

  const sockaddr* Raw() const { return reinterpret_cast<const sockaddr*>(&_storage); }
  socklen_t Length() const { return _length; }

 private:
  sockaddr_storage _storage{};
  socklen_t _length = 0;
};

}  // namespace eng
