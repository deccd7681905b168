#pragma once
// Fades and blocks a whole subtree: alpha multiplies down the hierarchy,
// Interactable and BlocksRaycasts switch pointer handling off below it.
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class TypeInfo;

class CanvasGroup : public Component {
 public:
  float Alpha = 1;
  bool Interactable = true;
  bool BlocksRaycasts = true;
  bool IgnoreParentGroups = false;

  CanvasGroup();
  ~CanvasGroup() override;
  static void Reflect(TypeInfo& t);

  // Every group there is: the fields above are written directly, so the
  // layout pass looks at each group once a frame for a change.
  static const std::vector<CanvasGroup*>& All();
  // Whether a field differs from what the last call saw.
  bool TakeChange();

 private:
  float _seenAlpha = -1;
  bool _seenInteractable = true, _seenBlocks = true, _seenIgnore = false;
};

}  // namespace eng
