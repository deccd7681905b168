#pragma once
// The coin bar over the home windows. It remembers the count it showed last
// ("CoinCntView", kept across launches): coins gained since then fly into
// the bar and the count follows when they land; coins spent show at once.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace eng {
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class UITopWnd : public eng::Component {
 public:
  static constexpr const char* C_CoinCntViewKey = "CoinCntView";

  eng::Ref<eng::Text> CoinCntText;

  static void Reflect(eng::TypeInfo& t);
  void Start() override;
  void Update() override;

  static int CoinCntView();
  void OnCoinChanged(int offset, int newCount);

 private:
  void Show(int count);
  bool _cheatKeys = false;
  eng::Subscription _coinSub;
};

}  // namespace game
