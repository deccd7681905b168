#pragma once
// Local notifications of the phone. The game schedules none; the manager is
// made at boot so a later feature has its place.
#include "game/foundation/Singleton.h"

namespace game {

class NotficationMgr : public Singleton<NotficationMgr> {
 public:
  static constexpr const char* C_Name = "NotficationMgr";
};

}  // namespace game
