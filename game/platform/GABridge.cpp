/*
 * Passes named events to the analytics sink and then to listeners, and supplies a persistent
 * random user id. The sink comes first, so an event is already handed over for storage when a
 * listener runs.
 */
#include "game/platform/GABridge.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/net/SecureRandom.h"
#include "engine/storage/Prefs.h"
#include "game/platform/AnalyticsSink.h"

namespace game {
eng::Event<const std::string&, const GAAttrs&>& GABridge::SentEvent() {
  static eng::Event<const std::string&, const GAAttrs&> e;
  return e;
}

void GABridge::SendEvent(const std::string& name, const GAAttrs& attrs) {
  if (name.empty()) return;
  AnalyticsSink::Append(name, attrs);
  SentEvent().Invoke(name, attrs);
}

std::string GABridge::GetAddtictionUserId() {
  std::string id = eng::Prefs::GetString(C_UserIdKey, "");
  if (!id.empty()) return id;
  unsigned char bytes[8];
  if (!eng::SecureRandom::Fill(bytes, sizeof bytes)) {
    // Nothing is stored on this path, so the next call tries again.
    eng::Log::Error("GABridge: no strong random source for the user id");
    return "";
  }
  // Eight pairs of digits, seven dashes and the terminator fill exactly 24 characters.
  char text[24];
  std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X-%02X-%02X", bytes[0], bytes[1], bytes[2], bytes[3],
                bytes[4], bytes[5], bytes[6], bytes[7]);
  id = text;
  eng::Prefs::SetString(C_UserIdKey, id);
  return id;
}

}  // namespace game
