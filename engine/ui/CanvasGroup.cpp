/*
 * Keeps a list of the groups that exist, from constructor to destructor and so including disabled
 * ones, and lets a caller poll each for edited fields.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/MathTypes.h"
#include "engine/core/Reflection.h"

namespace eng {

DB_REGISTER_COMPONENT(CanvasGroup);

namespace {
std::vector<CanvasGroup*>& Groups() {
  static std::vector<CanvasGroup*> all;
  return all;
}
}  // namespace

CanvasGroup::CanvasGroup() { Groups().push_back(this); }

CanvasGroup::~CanvasGroup() {
  auto& all = Groups();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<CanvasGroup*>& CanvasGroup::All() { return Groups(); }

// Reading the answer also resets it: a second call without an edit in between returns false, so
// two callers would take changes from each other. The seen alpha starts at -1, so a new group with
// an ordinary alpha reports a change at first.
bool CanvasGroup::TakeChange() {
  bool changed = !math::SameBits(_seenAlpha, Alpha) || _seenInteractable != Interactable || _seenBlocks != BlocksRaycasts ||
                 _seenIgnore != IgnoreParentGroups;
  _seenAlpha = Alpha;
  _seenInteractable = Interactable;
  _seenBlocks = BlocksRaycasts;
  _seenIgnore = IgnoreParentGroups;
  return changed;
}

void CanvasGroup::Reflect(TypeInfo& t) {
  t.Field("Alpha", &CanvasGroup::Alpha)
      .Field("Interactable", &CanvasGroup::Interactable)
      .Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts)
      .Field("IgnoreParentGroups", &CanvasGroup::IgnoreParentGroups);
}

}  // namespace eng
