#pragma once
// What the layout pass remembers of an element's subtree, so that the next
// pass lays out again only what changed and copies the rest of the draw list.
#include <cstdint>
#include <vector>

#include "engine/ui/UiRect.h"

namespace eng {

class Canvas;
class Transform;

// What an element takes in from above: its root canvas and the groups' and
// masks' sum.
struct UiInherited {
  Canvas* Root = nullptr;
  float Alpha = 1;
  bool Clipped = false;
  UiRect Clip;  // screen pixels
  bool BlocksRaycasts = true;
  bool Interactable = true;
};

struct UiLayoutMemo {
  // A child's items in the last draw list, from the element's first item.
  struct Child {
    Transform* T;  // compared only: the child may be gone
    uint32_t Offset, Count;
    bool Masked;  // a mask below: its clip follows the camera, so it is laid out each pass
  };
  uint64_t Generation = 0;  // the pass's generation it was made in; 0: never
  UiInherited In;           // what came from above
  bool HasParentRect = false;
  UiRect ParentRect;
  UiInherited ChildIn;  // what went on to the children
  UiRect Rect;
  bool OwnMask = false;
  bool Masked = false;    // the element or one below has a mask
  uint32_t OwnCount = 0;  // items of the element itself, before its children's
  uint32_t Count = 0;     // the whole subtree's
  std::vector<Child> Children;
};

}  // namespace eng
