#pragma once
// The continue prompt (home UI state 4): the cached chapter's name and wave,
// go on with that run or drop it. OpenFlag is 1 when the home scene opened
// the prompt by itself at the start of a launch (cancel then goes back to
// the home window), 0 when the player asked for a chapter (cancel then
// opens the chapter select, without a trial weapon).
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "game/ui/UIWndBase.h"

namespace eng {
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class UIButton;
struct PveCacheStorage;

class UIContinueWnd : public UIWndBase {
 public:
  static constexpr const char* C_WndName = "UIContinueWnd";

  eng::Ref<eng::Text> GoOnLevelText;
  eng::Ref<UIButton> GoOnBtn;
  eng::Ref<UIButton> CancelBtn;
  int32_t OpenFlag = 0;

  static void Reflect(eng::TypeInfo& t);
  // "{0}\n\n第{1}波": the chapter's name and the wave the run resumes at.
  static std::string GoOnLevelLine(const std::string& chapterName, int levelId);

 protected:
  void OnShow() override;
};

}  // namespace game
