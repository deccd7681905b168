#pragma once
// The character window (home UI state 2): the character as a model, its
// level and title, health, attack, move and attack speed now and at the
// next level, the level-up price, and which outfit a higher level brings.
// The look follows the level, so a level-up can change it at once.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "game/ui/UIWndBase.h"

namespace eng {
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class ActorCfgEntry;
class ActorRoot;
class UIActorAttr;
class UIButton;
class UIRTImage;

class UIActorWnd : public UIWndBase {
 public:
  enum class ActorAttr : int32_t { None = 0, Hp = 1, Atk = 2, MoveSpeed = 3, TurnSpeed = 4, AttackSpeed = 5 };
  static constexpr int C_ShownActorId = 101;
  static constexpr float C_AttrRowGap = 12;
  static constexpr int C_NormalAttackSpeed = 10000;
  static constexpr eng::Vec3 C_ModelPos{0, -0.75f, 3};
  static constexpr float C_TurnSeconds = 8;
  static constexpr const char* C_SkinTipFmt = "升级至LV{0}可获得装备{1}";

  eng::Ref<UIButton> CloseBtn;
  eng::Ref<UIActorAttr> _attrTemplate;
  eng::Ref<eng::Text> _lvText;
  eng::Ref<eng::Text> _lvNameText;
  eng::Ref<UIButton> _lvUpBtn;
  eng::Ref<eng::Text> _lvUpNeedCoinCntText;
  eng::Ref<UIRTImage> _rtImg;
  eng::Ref<eng::GameObject> _maxLvSignGo;
  eng::Ref<eng::Text> SkinTipText;
  std::string _upLvEffectPath = "FX_DuckLevel";

  static void Reflect(eng::TypeInfo& t);
  void OnDestroy() override;

  static const char* AttrLabel(ActorAttr a);
  static int AttrValue(ActorAttr a, const ActorCfgEntry& row);
  // What a row shows for an attribute: counts as they are, speeds in percent.
  static std::string AttrText(ActorAttr a, const ActorCfgEntry& row, const ActorCfgEntry* firstRow);
  static std::string PercentText(int value, int normal);
  void Refresh(int lv);
  UIActorAttr* AttrRow(ActorAttr a) const;
  ActorRoot* PlayerCopy() const;
  int MaxLv() const { return _maxLv; }
  int LvUpNeedCoinCnt() const { return _lvUpNeedCoinCnt; }

 protected:
  void OnCreate() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void SetUpOnce();
  void SetLvUpNeedCoinCnt(int coins);
  void RefreshLvUpBtn();
  void OnLvUp();
  static void FollowSkin(ActorRoot* actor, int lv, bool onStageLayer);

  std::vector<std::pair<ActorAttr, eng::Ref<UIActorAttr>>> _attrDict;
  int _maxLv = -1;
  int _lvUpNeedCoinCnt = 0;
  int _maxSkinId = 0;
  eng::Ref<eng::GameObject> _playerGo;
  eng::Subscription _coinSub;
  eng::Subscription _lvUpSub;
  bool _setUp = false;
};

}  // namespace game
