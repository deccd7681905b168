/*
 * Asks an NTP server for the time: parse the server text, resolve the host, send a request with a
 * fresh nonce, and read datagrams until one is accepted or the time-out ends. DoWork and
 * DoWorkWithThread both go through Exchange, which uses the object's one packet buffer and socket,
 * so they must not overlap on the same object. Only the threaded way moves CurState.
 */
#include "game/nettime/NTPSynchronizer.h"

#include <chrono>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/net/Dns.h"
#include "engine/net/Reachability.h"
#include "engine/net/SecureRandom.h"
#include "game/nettime/NetTimeSanity.h"

namespace game {

NTPSynchronizer::NTPSynchronizer() { _ntpData.fill(0); }

NTPSynchronizer::~NTPSynchronizer() {
  // The worker uses this object's members, and destroying a std::thread that is still joinable
  // ends the program.
  if (_workThread.joinable()) _workThread.join();
}

// "[::1]:124" gives host ::1 and port 124, and "a.b:124" is split at its only colon. Text with two
// or more colons and no brackets is taken whole as the host, with the default port. host and port
// are written even when the result is false.
bool NTPSynchronizer::ParseServer(const std::string& text, std::string& host, int& port) {
  host = text;
  port = C_DefaultPort;
  std::string portText;
  if (!text.empty() && text.front() == '[') {
    size_t close = text.find(']');
    if (close == std::string::npos) return false;
    host = text.substr(1, close - 1);
    if (close + 1 < text.size()) {
      if (text[close + 1] != ':') return false;
      portText = text.substr(close + 2);
      if (portText.empty()) return false;
    }
  } else if (size_t colon = text.find(':'); colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
    host = text.substr(0, colon);
    portText = text.substr(colon + 1);
    if (portText.empty()) return false;
  }
  if (!portText.empty()) {
    char* end = nullptr;
    long p = std::strtol(portText.c_str(), &end, 10);
    // The end check turns away text such as "12x"; a number too big for long comes back as its
    // limit and fails the range test.
    if (*end != '\0' || p < 1 || p > 65535) return false;
    port = static_cast<int>(p);
  }
  return eng::Dns::IsValidHostName(host);
}

bool NTPSynchronizer::Exchange(const std::string& server, int timeoutMs, DateTime& answer, std::string& why) {
  // Cleared first, so the flag speaks of this query even when it ends before anything is sent.
  _kissOfDeath.store(false, std::memory_order_release);
  std::string host;
  int port = 0;
  if (!ParseServer(server, host, port)) {
    why = "no usable NTP server '" + server + "'";
    return false;
  }
  auto dns = eng::Dns::Resolve(host, eng::AddressFamily::IPv4);
  if (!dns.Ok()) {
    why = dns.Error;
    return false;
  }
  eng::NetAddress to = dns.Addresses.front();
  to.SetPort(static_cast<uint16_t>(port));
  auto nonce = eng::SecureRandom::UInt64();
  if (!nonce) {
    why = "no random source for the request";
    return false;
  }
  NTPReply::FillRequest(_ntpData, *nonce);

  bool ok = false;
  if (!_workSocket.Open(eng::AddressFamily::IPv4) || !_workSocket.Connect(to) ||
      !_workSocket.SetReceiveTimeout(timeoutMs) || _workSocket.Send(_ntpData.data(), _ntpData.size()) < 0) {
    why = _workSocket.LastError();
  } else {
    // Read past datagrams that do not answer this request, within one time-out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (int tries = 0; tries < 8 && !ok; ++tries) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      // The first receive has the full time-out, later ones only what is left: a stray datagram
      // after 1000 of 3000 ms leaves about 2000. When nothing is left, why still holds the reason
      // the last datagram was refused.
      if (tries > 0 && (left.count() <= 0 || !_workSocket.SetReceiveTimeout(static_cast<int>(left.count())))) break;
      std::array<uint8_t, 512> reply{};
      int n = _workSocket.Receive(reply.data(), reply.size());
      if (n < 1) {
        why = "NTPSynchronizer Recv Error: " + _workSocket.LastError();
        break;
      }
      auto check = NTPReply::Check(reply.data(), static_cast<size_t>(n), *nonce);
      const int64_t unixMs = static_cast<int64_t>(check.MsSince1900) - NTPReply::C_Ms1900To1970;
      const auto refusal = check.Ok ? NetTimeSanity::Refusal(unixMs / 1000) : std::nullopt;
      if (check.Ok && refusal) {
        why = "reply with " + *refusal;  // it answers our request: the server itself is wrong
        break;
      } else if (check.Ok) {
        answer = DateTime::FromUnixMs(unixMs);
        ok = true;
      } else {
        why = check.Error;
        if (check.KissOfDeath) {
          _kissOfDeath.store(true, std::memory_order_release);
          break;
        }
      }
    }
  }
  _workSocket.Close();
  return ok;
}

// Blocks until the exchange ends. On failure the handler gets the last good answer, or the initial
// RspUTCDT if there was none.
void NTPSynchronizer::DoWork(const EndHandler& endHandler) {
  DateTime answer;
  std::string why;
  if (Exchange(Server, ReceiveTimeoutMs, answer, why)) {
    RspUTCDT = answer;
    if (endHandler) endHandler(true, answer);
    return;
  }
  eng::Log::Error("NTPSynchronizer Exception!");
  eng::Log::Info(why);
  if (endHandler) endHandler(false, RspUTCDT);
}

void NTPSynchronizer::DoWorkWithThread(EndHandler endHandler) {
  // A call during a running query starts nothing; its handler is called at once on the calling
  // thread. The test and the store below are separate steps, so calls belong on one thread.
  if (CurState.load(std::memory_order_acquire) == NTPSynchronizerState::Working) {
    if (endHandler) endHandler(false, RspUTCDT);
    return;
  }
  CurState.store(NTPSynchronizerState::Working, std::memory_order_release);
  if (eng::Reachability::Query() == eng::NetworkReachability::NotReachable) {
    CurState.store(NTPSynchronizerState::NetNotReachable, std::memory_order_release);
    if (endHandler) endHandler(false, RspUTCDT);
    return;
  }
  // CurState leaves Working before the worker calls _endHandler, so the join also keeps the
  // assignment below from replacing a handler in use. Assigning to a joinable std::thread would
  // end the program.
  if (_workThread.joinable()) _workThread.join();  // the previous worker has finished its state
  _endHandler = std::move(endHandler);
  // Server and time-out are copied, so changing the fields during a query affects the next one
  // only.
  _workThread = std::thread([this, server = Server, timeoutMs = ReceiveTimeoutMs] {
    DateTime answer;
    std::string why;
    bool ok = Exchange(server, timeoutMs, answer, why);
    if (ok) {
      RspUTCDT = answer;
      CurState.store(NTPSynchronizerState::Succeed, std::memory_order_release);
    } else {
      eng::Log::Error("NTPSynchronizer Exception! " + why);
      CurState.store(NTPSynchronizerState::Failed, std::memory_order_release);
    }
    // Runs on the worker thread, after the state is published.
    if (_endHandler) _endHandler(ok, RspUTCDT);
  });
}

}  // namespace game
