#pragma once
// Forwards analytics events to our analytics sink (AnalyticsSink) and owns
// the anonymous user id.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace game {

// Attributes of one event, in the order they were added.
using GAAttrs = std::vector<std::pair<std::string, std::string>>;

class GABridge {
 public:
  static constexpr const char* C_UserIdKey = "addUserId";

  // Sends nothing when the name is empty.
  void SendEvent(const std::string& name, const GAAttrs& attrs);
  std::string GetUserId() const { return GetAddtictionUserId(); }

  // The stored anonymous id; made once from 8 strong random bytes as
  // "XX-XX-XX-XX-XX-XX-XX-XX".
  static std::string GetAddtictionUserId();

  // Every event sent, as it leaves (tools and tests listen here).
  static eng::Event<const std::string&, const GAAttrs&>& SentEvent();
};

}  // namespace game
