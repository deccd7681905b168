/*
 * Plays the eyelid keyframes whenever the object is enabled, passing each blended value to the
 * image.
 */
#include "game/modes/chapter/Blink.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "game/modes/chapter/UIEyelidImage.h"

namespace game {

DB_REGISTER_COMPONENT(Blink);

void Blink::Reflect(eng::TypeInfo& t) { t.Field("_img", &Blink::_img).Field("_data", &Blink::_data); }

void Blink::OnEnable() {
  if (_data.empty()) return;
  StartRoutine(Play());
}

void Blink::OnDisable() { SetEffect(1); }

void Blink::SetEffect(float y) {
  if (UIEyelidImage* img = _img.Get()) img->SetVector(UIEyelidImage::C_ParamName, {0.6f, y, 1, 1});
}

eng::Routine Blink::Play() {
  SetEffect(_data[0].Value);
  // The last keyframe has no successor, so its duration is unused: values 1, 0, 1 make two blends.
  // A zero duration skips the inner loop, which avoids dividing by zero, and jumps to the next
  // value.
  for (size_t i = 0; i + 1 < _data.size(); ++i) {
    const float from = _data[i].Value;
    const float to = _data[i + 1].Value;
    const float duration = _data[i].Duration;
    float elapsed = 0;
    while (elapsed < duration) {
      SetEffect(from + (to - from) * (elapsed / duration));
      co_await eng::NextFrame();
      elapsed += eng::Time::DeltaTime();
    }
    SetEffect(to);
  }
}

}  // namespace game
