#pragma once
// What the fight HUDs of both modes share: the wave and remaining-duck
// counters, panels that show for a while (tips), the hand guide, the pause
// and weapon buttons, and the between-waves buff choice. The choice shows
// three offers; picking one opens the doubling panel, which takes the buff
// once or, after a rewarded video, twice. The handler hears (index, multiplier) exactly
// once per offer, also when the video fails; 0.2 s later the confirmation
// tip shows. The heal offers read the running mode's player.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/config/BuffCfgEntry.h"
#include "game/ui/UIWndBase.h"

namespace eng {
class Image;
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class FightScene;
class UIButton;

class UIFightHudWnd : public UIWndBase {
 public:
  using SelEndHandler = std::function<void(int idx, int mult)>;
  static constexpr const char* C_MultBuffOkLog = "------------------翻倍成功------------";
  static constexpr const char* C_RemainInfoFmt = "剩<Color=White>{0}/{1}</Color>";
  static constexpr const char* C_MoveHintFmt = "按住屏幕拖动来移动\n松开手指就会{0}";
  static constexpr float C_BeginTipSeconds = 1.5f;
  static constexpr float C_OverTipSeconds = 1.73f;
  static constexpr float C_BuffTipSeconds = 1.25f;
  static constexpr float C_BuffTipDelay = 0.2f;

  eng::Ref<FightScene> Scene;  // handed over by the scene
  eng::Ref<eng::GameObject> InfoPanelGo;
  eng::Ref<eng::Text> LevelInfoText, RemainInfoText;
  eng::Ref<eng::GameObject> BeginTipPanelGo;
  eng::Ref<eng::Text> BeginTipText;
  eng::Ref<eng::GameObject> OverTipPanelGo;
  eng::Ref<eng::Text> OverTipText;
  eng::Ref<eng::GameObject> GuidPanelGo;
  eng::Ref<eng::Text> GuidText;  // the move hint, naming how the held weapon strikes
  eng::Ref<UIButton> PauseBtn, SelWeaponBtn;
  eng::Ref<eng::GameObject> SelBuffPanelGo;
  eng::Ref<eng::Image> B1IconImage, B2IconImage, B3IconImage;
  eng::Ref<eng::Text> B1DescText, B2DescText, B3DescText;
  eng::Ref<UIButton> B1SelBtn, B2SelBtn, B3SelBtn;
  eng::Ref<eng::GameObject> SelBuffMultPanelGo;
  eng::Ref<eng::Image> MultBuffIcon;
  eng::Ref<eng::Text> MultBuffText;
  eng::Ref<UIButton> NoMultBtn, MultAdBtn;
  eng::Ref<eng::GameObject> BuffTipPanelGo;
  eng::Ref<eng::Text> BuffTipText;

  // The shared fields, for the concrete window's Reflect.
  template <class W>
  static void ReflectShared(eng::TypeInfo& t);

  // The parts of the modes' HUD faces that read the same in both.
  void ShowLevelInfoPanel(bool show);
  // Shows the counters if they are hidden.
  void UpdateRemainInfo(int remain, int total);
  void ShowOverTipPanel(const std::string& tip);
  void ShowGuidPanel(bool show);
  void ShowBuffChoice(const std::vector<BuffCfgEntry>& offer, SelEndHandler handler);
  void ShowBuffTipPanel(const std::string& tip);
  std::string GetBuffDescString(const BuffCfgEntry& row);
  std::string GetBuffDescTipString(const BuffCfgEntry& row, int mult) const;
  static std::string GetBuffIconSprite(const BuffCfgEntry& row);
  // "按住屏幕拖动来移动\n松开手指就会…" with how weaponId strikes: a punch,
  // a throw of the brick or watermelon, a swing of any other weapon.
  static std::string MoveHintText(int weaponId);
  int RealHealMaxHp() const { return _realHealMaxHp; }
  bool IsOfferPending() const { return _offerPending; }
  bool CoversWorld() const override { return _offerPending; }

 protected:
  // Hooks the choice, pause and weapon buttons and hides the shared panels
  // (an offer still open comes back where the player left it: the run
  // waits for it).
  void ShowShared();
  // Starts the wave-start tip's timer; the mode has set its texts.
  void ShowBeginTip();
  // Shows go now and hides it d seconds later (real time), unless shown again meanwhile.
  void ShowFor(const eng::Ref<eng::GameObject>& go, float d, int& serial);
  static void SetActive(const eng::Ref<eng::GameObject>& go, bool active);
  static void SetText(const eng::Ref<eng::Text>& t, std::string s);

 private:
  void Describe(const BuffCfgEntry& row, const eng::Ref<eng::Text>& text, const eng::Ref<eng::Image>& icon);
  void ShowBuffMultPanel(int idx);
  void TakeOnce();
  void TakeDouble();
  void Choose(int mult);

  std::vector<BuffCfgEntry> _offer;
  SelEndHandler _selEndHandler;
  int _multIdx = -1;
  bool _offerPending = false;
  bool _adPending = false;
  int _realHealMaxHp = 0;
  int _beginTipSerial = 0, _overTipSerial = 0, _buffTipSerial = 0;
};

template <class W>
void UIFightHudWnd::ReflectShared(eng::TypeInfo& t) {
  t.Field("InfoPanelGo", &W::InfoPanelGo)
      .Field("LevelInfoText", &W::LevelInfoText)
      .Field("RemainInfoText", &W::RemainInfoText)
      .Field("BeginTipPanelGo", &W::BeginTipPanelGo)
      .Field("BeginTipText", &W::BeginTipText)
      .Field("OverTipPanelGo", &W::OverTipPanelGo)
      .Field("OverTipText", &W::OverTipText)
      .Field("GuidPanelGo", &W::GuidPanelGo)
      .Field("GuidText", &W::GuidText)
      .Field("PauseBtn", &W::PauseBtn)
      .Field("SelWeaponBtn", &W::SelWeaponBtn)
      .Field("SelBuffPanelGo", &W::SelBuffPanelGo)
      .Field("B1IconImage", &W::B1IconImage)
      .Field("B1DescText", &W::B1DescText)
      .Field("B1SelBtn", &W::B1SelBtn)
      .Field("B2IconImage", &W::B2IconImage)
      .Field("B2DescText", &W::B2DescText)
      .Field("B2SelBtn", &W::B2SelBtn)
      .Field("B3IconImage", &W::B3IconImage)
      .Field("B3DescText", &W::B3DescText)
      .Field("B3SelBtn", &W::B3SelBtn)
      .Field("SelBuffMultPanelGo", &W::SelBuffMultPanelGo)
      .Field("MultBuffIcon", &W::MultBuffIcon)
      .Field("MultBuffText", &W::MultBuffText)
      .Field("NoMultBtn", &W::NoMultBtn)
      .Field("MultAdBtn", &W::MultAdBtn)
      .Field("BuffTipPanelGo", &W::BuffTipPanelGo)
      .Field("BuffTipText", &W::BuffTipText);
}

}  // namespace game
