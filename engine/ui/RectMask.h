#pragma once
// Clips everything below it to its own rectangle (drawing and pointer hits);
// scroll areas use it on their viewport.
#include "engine/core/Component.h"

namespace eng {

class RectMask : public Component {};

}  // namespace eng
