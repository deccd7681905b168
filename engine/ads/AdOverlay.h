#pragma once
// The full-screen face of a rewarded video: the creative template carries
// this component and names its parts. The network drives it each frame with
// the time played; the overlay animates the creative, counts down, fills
// the progress bar and shows the end card. Its two buttons (close, content)
// report back to the network.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

class Image;
class RectTransform;
class Text;
class TypeInfo;

class AdOverlay : public Component {
 public:
  Ref<Text> Countdown;
  Ref<Image> Progress;
  Ref<GameObject> CloseButton;
  Ref<GameObject> EndCard;
  Ref<RectTransform> Hero;   // bobs and sways
  Ref<RectTransform> Title;  // pulses
  Ref<RectTransform> Burst;  // spins behind the hero

  static void Reflect(TypeInfo& t);

  // played seconds out of length; finished once the video reached its end.
  void Present(float played, float length, bool finished);
  const std::string& CountdownText() const;
  float PlayedSeconds() const { return _played; }

 private:
  float _played = 0;
};

// A button of the overlay: Close ends the video, Content is a click on the ad.
class AdOverlayButton : public Component, public IPointerClickHandler {
 public:
  enum class Action { Close = 0, Content = 1 };
  Action Role = Action::Close;

  static void Reflect(TypeInfo& t);
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace eng
