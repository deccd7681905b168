/*
 * Answers NTP queries on a loopback UDP socket from a background thread. Tests steer the replies
 * and count the queries through atomics shared with Serve; the destructor stops and joins the
 * thread.
 */
#include "FakeNtpServer.h"

#include <sys/socket.h>

#include <array>

#include "engine/net/NetAddress.h"
#include "game/nettime/NetTimeSanity.h"

namespace dbtest {

// Counts whole days and rounds down to an even number: build day 20001 gives 20005, then 20004,
// three days on; day 20000 gives 20004, four days on.
int64_t NetNowSec() { return (game::NetTimeSanity::BuildUnixSec() / 86400 + 4) / 2 * 2 * 86400; }
namespace {
void PutBe32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}
}  // namespace

FakeNtpServer::FakeNtpServer() {
  // The receive timeout lets Serve look at _stop even when no packet comes; without it the
  // destructor's join could hang.
  if (_socket.Bind(*eng::NetAddress::Parse("127.0.0.1", 0)) && _socket.SetReceiveTimeout(20))
    Port = _socket.LocalAddress()->Port();
  _thread = std::thread([this] { Serve(); });
}

FakeNtpServer::~FakeNtpServer() {
  _stop = true;
  _thread.join();
}

void FakeNtpServer::Serve() {
  std::array<uint8_t, 128> in{};
  while (!_stop) {
    eng::NetAddress from;
    int n = _socket.ReceiveFrom(in.data(), in.size(), from);
    if (n < 48) continue;
    // Counted before the reply goes out, so a test can see the new count before the client has its
    // result.
    ++Requests;
    const NtpReplyKind kind = Kind;
    if (kind == NtpReplyKind::Silent) continue;
    std::array<uint8_t, 48> out{};
    out[0] = kind == NtpReplyKind::ClientMode ? 0x23 : 0x24;  // version 4, mode 3 or 4
    out[1] = kind == NtpReplyKind::KissOfDeath ? 0 : 2;       // stratum
    if (kind == NtpReplyKind::KissOfDeath) {
      out[12] = 'R', out[13] = 'A', out[14] = 'T', out[15] = 'E';
    }
    for (int i = 0; i < 8; ++i) out[24 + i] = in[40 + i];  // origin = the client's transmit time
    if (kind == NtpReplyKind::WrongOrigin) out[31] ^= 0x5a;
    PutBe32(&out[40], Seconds);
    PutBe32(&out[44], Fraction);
    _socket.SendTo(out.data(), kind == NtpReplyKind::Short ? 47 : out.size(), from);
  }
}

int ClosedLoopbackPort() {
  eng::UdpSocket probe;
  probe.Bind(*eng::NetAddress::Parse("127.0.0.1", 0));
  return probe.LocalAddress() ? probe.LocalAddress()->Port() : 9;
}

}  // namespace dbtest
