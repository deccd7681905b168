#pragma once
// The rectangle of a UI element inside its parent's rectangle.
//
// AnchorMin/AnchorMax are fractions of the parent's rectangle; the element's
// size is the anchored span plus SizeDelta; AnchoredPosition places the pivot
// relative to the anchors' reference point. Rotation and scale come from the
// object's Transform. The Transform's local x, y is kept in step both ways: a
// move of the Transform (a tween, a parent change) is taken back into
// AnchoredPosition on the next read.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/UiLayoutMemo.h"
#include "engine/ui/UiRect.h"

namespace eng {

class TypeInfo;
class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  static void Reflect(TypeInfo& t);
  void Awake() override;

  Vec2 AnchorMin();
  Vec2 AnchorMax();
  Vec2 Pivot();
  Vec2 AnchoredPosition();
  Vec2 SizeDelta();
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  // Size along an axis with the current anchors (changes SizeDelta).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in the element's own space (the pivot is the origin).
  UiRect Rect();
  Vec2 Size() { return Rect().Size(); }
  // The rectangle of the parent element (a root canvas answers the screen).
  RectTransform* ParentRect() const;

  // World corners: lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vec3 out[4]);
  // Writes the Transform's local x, y from the anchors (after taking back
  // any outside move), for this element and every parent above it.
  void RefreshChain();
  // Writes this element only (the layout pass goes top-down).
  void ApplyLayout();
  // RefreshChain for an element whose parent's chain was just brought up to
  // date, with nothing moved since: places this element alone (many
  // siblings asked in a row refresh their parents once).
  void RefreshOwn();

  // Local point (own space) from a world point on its plane.
  Vec2 WorldToLocal(Vec3 world);

  // While a layout pass runs nothing changes the rectangles, so each is
  // computed once per pass.
  static void BeginLayoutCache();
  static void EndLayoutCache();

  // What the layout pass reads on this element's object (the first group
  // and mask not being destroyed, every graphic), remembered until the
  // object's components change.
  struct Parts {
    Canvas* OwnCanvas = nullptr;
    CanvasGroup* Group = nullptr;
    RectMask* Mask = nullptr;
    std::vector<Graphic*> Graphics;
  };
  const Parts& LayoutParts();
  // What the last layout pass gave this element's subtree.
  UiLayoutMemo& LayoutMemo() { return _memo; }

 private:
  void TakeBackMoves();
  void MarkChanged();
  Vec2 AnchorReference();
  Canvas* CanvasOn();
  Canvas* RootCanvasOn();  // its canvas when that is an enabled root
  // Lookups remembered by the components' stamp of the object they were made on.
  uint64_t _ownStamp = 0;
  Canvas* _canvasOn = nullptr;
  mutable const Transform* _parentT = nullptr;
  mutable uint64_t _parentStamp = 0;
  mutable RectTransform* _parentRect = nullptr;
  uint64_t _partsStamp = 0;
  Parts _parts;
  UiLayoutMemo _memo;
  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _pivot{0.5f, 0.5f};
  Vec2 _anchoredPosition{0, 0};
  Vec2 _sizeDelta{100, 100};
  bool _hasWritten = false;
  Vec2 _written{0, 0};
  uint64_t _cacheEpoch = 0;
  UiRect _cachedRect;
  static inline uint64_t S_epoch = 0;
  static inline uint64_t S_nextEpoch = 0;
};

}  // namespace eng
