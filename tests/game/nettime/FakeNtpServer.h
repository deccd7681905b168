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

enum class NtpReplyKind { Good, WrongOrigin, ClientMode, KissOfDeath, Short, Silent };

class FakeNtpServer {
 public:
  FakeNtpServer();
  ~FakeNtpServer();
  FakeNtpServer(const FakeNtpServer&) = delete;
  FakeNtpServer& operator=(const FakeNtpServer&) = delete;

  std::string HostPort() const { return "127.0.0.1:" + std::to_string(Port); }

  std::atomic<NtpReplyKind> Kind{NtpReplyKind::Good};
  std::atomic<uint32_t> Seconds{3913056000u};  // 2024-01-01 00:00:00 UTC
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
