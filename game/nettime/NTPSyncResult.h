#pragma once
// What one synchronisation (NTP, then the HTTP fallback) found, and the
// settings it ran with, so that it can run off the main thread.
#include <string>

#include "game/nettime/DateTime.h"

namespace game {

enum class NTPSyncSource { Device, Ntp, Http };

struct NTPSyncSettings {
  std::string NtpServer;    // HOST or HOST:PORT
  int ReceiveTimeoutMs = 3000;
  std::string TimeUrl;      // the full "/v1/now" URL, or empty
  std::string UserAgent;
};

struct NTPSyncResult {
  NTPSyncSource Source = NTPSyncSource::Device;  // Device: no network time
  DateTime Answer;                                // UTC
  std::string HttpReply;                          // the fallback's trimmed body
};

const char* NTPSyncSourceName(NTPSyncSource s);

}  // namespace game
