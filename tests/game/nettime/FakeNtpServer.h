#pragma once
// An NTP server on 127.0.0.1 at a free port, answering on its own thread in
// the way the test chooses: correctly, or with one of the faults a forged,
// stale or unwilling server shows.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "engine/net/UdpSocket.h"

namespace dbtest {

// A network time the game believes: midnight UTC a few days after the build's
// date (an even second, as the fakes' half-second fractions round to it).
int64_t NetNowSec();
constexpr int64_t C_Unix1900 = 2208988800;  // seconds from 1900 to 1970

enum class NtpReplyKind { Good, WrongOrigin, ClientMode, KissOfDeath, Short, Silent };

class FakeNtpServer {
 public:
  FakeNtpServer();
  ~FakeNtpServer();
  FakeNtpServer(const FakeNtpServer&) = delete;
  FakeNtpServer& operator=(const FakeNtpServer&) = delete;

  std::string HostPort() const { return "127.0.0.1:" + std::to_string(Port); }

  std::atomic<NtpReplyKind> Kind{NtpReplyKind::Good};
  std::atomic<uint32_t> Seconds{static_cast<uint32_t>(NetNowSec() + C_Unix1900)};
  std::atomic<uint32_t> Fraction{0x80000000u};  // half a second
  std::atomic<int> Requests{0};
  int Port = 0;

 private:
  void Serve();
  eng::UdpSocket _socket;
  std::atomic<bool> _stop{false};
  std::thread _thread;
};

// A loopback port with nothing listening (for UDP and TCP alike at the time
// of asking).
int ClosedLoopbackPort();

}  // namespace dbtest
