#pragma once
// One chapter of the chapter select: its icon and progress, or a lock while
// the chapter it needs is not finished; the last chapter is a "coming soon"
// teaser that never starts.
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/ui/UIListViewItem.h"

namespace eng {
class Image;
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class PveCfgEntry;
class UIButton;

class UISelPveItem : public UIListViewItem {
 public:
  static constexpr const char* C_IconFmt = "PveIcons/{0}";
  static constexpr const char* C_ProgressFmt = "{0}/{1}";
  static constexpr const char* C_LockedTip = "打通上一关才能解锁！";
  static constexpr const char* C_ComingSoonTip = "敬请期待！";
  static constexpr int C_NoLevelsCnt = 999;
  static constexpr float _lockedTransPosX = 20;
  static constexpr float _lockedTransScale = 0.95f;

  eng::Ref<eng::Image> _iconImg;
  eng::Ref<eng::GameObject> _progressGo;
  eng::Ref<eng::Text> _progressText;
  eng::Ref<eng::GameObject> _bgGo;
  eng::Ref<eng::GameObject> _lockGo;
  eng::Ref<UIButton> _btn;
  eng::Ref<eng::GameObject> _comingSoonGo;
  eng::Ref<eng::GameObject> _tipsGo;
  eng::Ref<eng::Text> _tipsText;
  eng::Ref<eng::Text> _nameText;  // optional: the chapter's name

  // Starts a chapter (the window's start).
  std::function<void(int pveId)> StartHandler;

  static void Reflect(eng::TypeInfo& t);
  void Awake() override;

  // Fills the item for the row (kept from the first call on).
  void SetUp(const PveCfgEntry* entry, bool isLast);
  const PveCfgEntry* Entry() const { return _entry; }
  bool IsLocked() const { return _isLocked; }
  int LvCnt() const { return _lvCnt; }

 private:
  void OnClick();
  void ShowTip(const char* tip);

  const PveCfgEntry* _entry = nullptr;
  bool _isLocked = false;
  int _lvCnt = 0;
  bool _isLastPveId = false;
  eng::Subscription _btnSub;
};

}  // namespace game
