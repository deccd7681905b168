#pragma once
// A UDP socket that owns its descriptor (closed when the object goes). A
// client connects and uses Send / Receive; a server binds and uses SendTo /
// ReceiveFrom. Receives wait at most the receive time-out.
#include <cstddef>
#include <optional>
#include <string>

#include "engine/net/NetAddress.h"

namespace eng {

class UdpSocket {
 public:
  UdpSocket() = default;
  ~UdpSocket();
  UdpSocket(UdpSocket&& o) noexcept;
  UdpSocket& operator=(UdpSocket&& o) noexcept;
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  bool Open(AddressFamily family = AddressFamily::IPv4);
  bool Bind(const NetAddress& local);
  bool Connect(const NetAddress& remote);
  // 0 waits for ever.
  bool SetReceiveTimeout(int milliseconds);

  // Bytes sent or received; -1 on failure (LastError says why, TimedOut()
  // tells a time-out apart).
  int Send(const void* data, size_t size);
  int Receive(void* buffer, size_t capacity);
  int SendTo(const void* data, size_t size, const NetAddress& to);
  int ReceiveFrom(void* buffer, size_t capacity, NetAddress& from);

  std::optional<NetAddress> LocalAddress() const;
  bool IsOpen() const { return _fd >= 0; }
  void Close();
  const std::string& LastError() const { return _lastError; }
  bool TimedOut() const { return _timedOut; }

 private:
  bool Fail(const std::string& what);
  int _fd = -1;
  std::string _lastError;
  bool _timedOut = false;
};

}  // namespace eng
