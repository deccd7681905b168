/*
 * Wraps one UDP descriptor, with -1 standing for closed. Bind and Connect open the socket on
 * demand in the family of the address they get, while the send and receive calls expect it to be
 * open already. Failing system calls in the opening, option and transfer methods go through Fail,
 * which turns errno into the text and time-out flag callers read.
 */
#include "engine/net/UdpSocket.h"

#include <netinet/in.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

UdpSocket::~UdpSocket() { Close(); }

// The source is left at -1 so that just one destructor closes the descriptor.
UdpSocket::UdpSocket(UdpSocket&& o) noexcept : _fd(o._fd), _lastError(std::move(o._lastError)) { o._fd = -1; }

UdpSocket& UdpSocket::operator=(UdpSocket&& o) noexcept {
  if (this != &o) {
    // Release the descriptor held so far, or it would leak when overwritten.
    Close();
    _fd = o._fd;
    o._fd = -1;
    _lastError = std::move(o._lastError);
  }
  return *this;
}

// Reads errno, so call it straight after the failing call. It returns false so callers can return
// its result directly.
bool UdpSocket::Fail(const std::string& what) {
  _timedOut = errno == EAGAIN || errno == EWOULDBLOCK;
  _lastError = _timedOut ? what + ": timed out" : what + ": " + std::strerror(errno);
  return false;
}

bool UdpSocket::Open(AddressFamily family) {
  // Reopening gives a new descriptor, so a receive time-out set on the old one is gone and must be
  // set again.
  Close();
  // Any falls back to IPv4.
  int af = family == AddressFamily::IPv6 ? AF_INET6 : AF_INET;
  _fd = ::socket(af, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (_fd < 0) return Fail("socket");
  return true;
}

bool UdpSocket::Bind(const NetAddress& local) {
  if (_fd < 0 && !Open(local.Family())) return false;
  if (::bind(_fd, local.Raw(), local.Length()) != 0) return Fail("bind");
  return true;
}

bool UdpSocket::Connect(const NetAddress& remote) {
  if (_fd < 0 && !Open(remote.Family())) return false;
  if (::connect(_fd, remote.Raw(), remote.Length()) != 0) return Fail("connect");
  return true;
}

bool UdpSocket::SetReceiveTimeout(int milliseconds) {
  if (_fd < 0) {
    // No system call has failed here, so errno is set by hand for Fail to read.
    errno = EBADF;
    return Fail("receive time-out");
  }
  timeval tv{};
  // Splits into seconds and microseconds: 1500 ms becomes 1 s and 500000 us.
  tv.tv_sec = milliseconds / 1000;
  tv.tv_usec = (milliseconds % 1000) * 1000;
  if (::setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) return Fail("receive time-out");
  return true;
}

int UdpSocket::Send(const void* data, size_t size) {
  ssize_t n = ::send(_fd, data, size, MSG_NOSIGNAL);
  if (n < 0) {
    Fail("send");
    return -1;
  }
  return static_cast<int>(n);
}

int UdpSocket::Receive(void* buffer, size_t capacity) {
  ssize_t n;
  // A signal restarts the wait. A result of 0 is a valid empty datagram, not a closed connection.
  do n = ::recv(_fd, buffer, capacity, 0);
  while (n < 0 && errno == EINTR);
  if (n < 0) {
    Fail("receive");
    return -1;
  }
  _timedOut = false;
  return static_cast<int>(n);
}

int UdpSocket::SendTo(const void* data, size_t size, const NetAddress& to) {
  ssize_t n = ::sendto(_fd, data, size, MSG_NOSIGNAL, to.Raw(), to.Length());
  if (n < 0) {
    Fail("send");
    return -1;
  }
  return static_cast<int>(n);
}

int UdpSocket::ReceiveFrom(void* buffer, size_t capacity, NetAddress& from) {
  sockaddr_storage ss{};
  // On entry len tells the kernel the room in ss; on return it holds the sender's real address
  // size.
  socklen_t len = sizeof ss;
  ssize_t n;
  do n = ::recvfrom(_fd, buffer, capacity, 0, reinterpret_cast<sockaddr*>(&ss), &len);
  while (n < 0 && errno == EINTR);
  if (n < 0) {
    Fail("receive");
    return -1;
  }
  _timedOut = false;
  from = NetAddress(reinterpret_cast<sockaddr*>(&ss), len);
  return static_cast<int>(n);
}

// After a bind to port 0 this tells which port the system picked.
std::optional<NetAddress> UdpSocket::LocalAddress() const {
  if (_fd < 0) return std::nullopt;
  sockaddr_storage ss{};
  socklen_t len = sizeof ss;
  if (::getsockname(_fd, reinterpret_cast<sockaddr*>(&ss), &len) != 0) return std::nullopt;
  return NetAddress(reinterpret_cast<sockaddr*>(&ss), len);
}

void UdpSocket::Close() {
  if (_fd >= 0) ::close(_fd);
  // Resetting to -1 makes a second Close harmless.
  _fd = -1;
}

}  // namespace eng
