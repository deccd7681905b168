#pragma once
// Eyes that close and open: while its object is on, a routine walks the
// authored keyframes, blending linearly from each value to the next over the
// keyframe's duration (scaled game time) and writing the value into the
// image's "_Param". Switched off, the eyes are open again (value 1).
#include <tuple>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Routine.h"

namespace eng {
class TypeInfo;
}

namespace game {

class UIEyelidImage;

struct BlinkData {
  float Value = 1;     // how far open
  float Duration = 0;  // seconds from this keyframe to the next
  static constexpr auto JsonFields() { return std::tuple{DB_JF(BlinkData, Value), DB_JF(BlinkData, Duration)}; }
};

class Blink : public eng::Component {
 public:
  eng::Ref<UIEyelidImage> _img;
  std::vector<BlinkData> _data;

  static void Reflect(eng::TypeInfo& t);
  void OnEnable() override;
  void OnDisable() override;

  // Writes (0.6, y, 1, 1) into the image's "_Param".
  void SetEffect(float y);

 private:
  eng::Routine Play();
};

}  // namespace game
