#pragma once
// Fades and blocks a whole subtree: alpha multiplies down the hierarchy,
// Interactable and BlocksRaycasts switch pointer handling off below it.
#include "engine/core/Component.h"

namespace eng {

class TypeInfo;

class CanvasGroup : public Component {
 public:
  float Alpha = 1;
  bool Interactable = true;
  bool BlocksRaycasts = true;
  bool IgnoreParentGroups = false;

  static void Reflect(TypeInfo& t);
};

}  // namespace eng
