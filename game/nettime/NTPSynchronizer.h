#pragma once
// One NTP query engine: a request with a random nonce over UDP, the reply
// checked before its transmit time is believed. DoWork runs on the calling
// thread; DoWorkWithThread on a worker that publishes its answer in RspUTCDT
// and then CurState (release), so a reader that sees Succeed (acquire) sees
// the whole answer.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "engine/net/UdpSocket.h"
#include "game/nettime/DateTime.h"
#include "game/nettime/NTPReply.h"
#include "game/nettime/NTPSynchronizerState.h"

namespace game {

class NTPSynchronizer {
 public:
  // "HOST" or "HOST:PORT" ("[v6]:PORT"); port 123 when absent. Set from the
  // build setting NtpServer.
  static inline std::string S_TimeServerUrl;
  static constexpr int C_DefaultPort = 123;
  static inline int S_ReceiveTimeoutMs = 3000;

  using EndHandler = std::function<void(bool ok, DateTime answer)>;

  NTPSynchronizer();
  ~NTPSynchronizer();  // waits for a running worker
  NTPSynchronizer(const NTPSynchronizer&) = delete;
  NTPSynchronizer& operator=(const NTPSynchronizer&) = delete;

  void DoWork(const EndHandler& endHandler);
  void DoWorkWithThread(EndHandler endHandler = nullptr);

  // The server and time-out this synchronizer asks (the statics when it was made).
  std::string Server = S_TimeServerUrl;
  int ReceiveTimeoutMs = S_ReceiveTimeoutMs;

  std::atomic<NTPSynchronizerState> CurState{NTPSynchronizerState::None};
  DateTime RspUTCDT;
  // The last failed query was a kiss-o'-death (the server asked us to slow down).
  bool LastWasKissOfDeath() const { return _kissOfDeath.load(std::memory_order_acquire); }

  // Splits "HOST[:PORT]"; false when the text is not a host and port.
  static bool ParseServer(const std::string& text, std::string& host, int& port);

 private:
  // One exchange with the server; the answer or the reason it failed.
  bool Exchange(const std::string& server, int timeoutMs, DateTime& answer, std::string& why);

  NTPReply::Packet _ntpData{};
  eng::UdpSocket _workSocket;
  std::thread _workThread;
  EndHandler _endHandler;
  std::atomic<bool> _kissOfDeath{false};
};

}  // namespace game
