#pragma once
// One graphic to draw, with what the hierarchy above it adds: its root
// canvas, the groups' alpha and pointer switches, the masks' clip.
#include "engine/ui/UiRect.h"

namespace eng {

class Graphic;
class Canvas;

struct UiDrawItem {
  Graphic* G = nullptr;
  Canvas* Root = nullptr;
  float Alpha = 1;
  bool Clipped = false;
  UiRect Clip;  // screen pixels
  bool BlocksRaycasts = true;
  bool Interactable = true;
};

}  // namespace eng
