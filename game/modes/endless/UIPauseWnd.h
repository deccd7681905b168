#pragma once
// The endless pause window (UI state 4): common's UIFightPauseWnd.
#include "game/modes/common/UIFightPauseWnd.h"

namespace game {

class UIPauseWnd : public UIFightPauseWnd {
 public:
  static constexpr const char* C_WndName = "UIPauseWnd";

  static void Reflect(eng::TypeInfo& t);
};

}  // namespace game
