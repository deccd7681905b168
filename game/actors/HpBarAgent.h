#pragma once
// The fill of a hit-point bar: the main fill shows the hit points at once,
// the follow fill behind it lags, so a blow leaves a short trail of what
// was lost. Healing moves both at once.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace eng {
class Image;
class TypeInfo;
}  // namespace eng

namespace game {

class HpBarAgent : public eng::Component {
 public:
  float Progress = 1;
  eng::Ref<eng::Image> MainProgressImage;
  eng::Ref<eng::Image> FollowProgressImage;
  float FollowDuration = 0.2f;  // seconds the follow fill takes to catch up
  float FollowDelay = 0.1f;     // seconds before it starts

  static void Reflect(eng::TypeInfo& t);

  // Both fills to pp at once.
  void ResetProgress(float pp);
  // A rise moves both fills at once; a drop moves the main fill at once and
  // slides the follow fill after it.
  void ChangeProgress(float pp);

  void OnDestroy() override;

 private:
  void KillFollow();
  eng::TweenPtr _follow;
};

}  // namespace game
