#pragma once
// One POST of analytics lines to the collector; the HTTP status, 0 when
// nothing answered (engine/net: certificates checked, 10 s time-out, ended
// at once when cancel turns true).
#include <atomic>
#include <string>

namespace game {

int CollectorPost(const std::string& url, const std::string& body, const std::atomic<bool>& cancel);

}  // namespace game
