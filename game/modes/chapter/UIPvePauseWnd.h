#pragma once
// The chapter's pause window (UI state 4): common's UIFightPauseWnd.
#include "game/modes/common/UIFightPauseWnd.h"

namespace game {

class UIPvePauseWnd : public UIFightPauseWnd {
 public:
  static constexpr const char* C_WndName = "UIPvePauseWnd";

  static void Reflect(eng::TypeInfo& t);
};

}  // namespace game
