#pragma once
// What an actor shows over its head, in the fight scene's HUD layer: a name
// bar that trails the actor smoothly, a hit-point bar (the player's style or
// the enemy style) whose follow fill shows recent damage, an off-screen
// cursor that pins a duck's direction inside the screen edge, and a speech
// bubble. Every element is a copy of a HudService template under its HUD
// root, placed once per physics step from the actor's projected position.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class RectTransform;
class TypeInfo;
}  // namespace eng

namespace game {

class ActorRoot;
class HpBarAgent;
class HudService;

class ActorHud : public eng::Component {
 public:
  // Seconds a duck's bar stays up after a change.
  static constexpr float C_HpShowSeconds = 2;
  // Seconds a speech bubble stays up (real time).
  static constexpr float C_DialogSeconds = 3;
  // How far inside the screen edge an off-screen cursor sits.
  static constexpr float C_CursorInset = 30;
  // Clearance between the top of the model and the bar.
  static constexpr float C_HeadGap = 0.08f;
  // Every arena's floor is at height 0; an actor this far below it has gone
  // over the edge and is hidden under the floor or gone into the void, so
  // nothing of its HUD floats where it was.
  static constexpr float C_FloorY = 0;
  static constexpr float C_FallenDepth = 0.4f;
  // The child of the edge marker that turns to point at its duck.
  static constexpr const char* C_CursorPointer = "Pointer";

  eng::Ref<ActorRoot> Owner;
  eng::Ref<eng::RectTransform> _nameBarRTf;
  eng::Ref<eng::RectTransform> _posCursorRTf;
  eng::Ref<eng::RectTransform> _hpBarRTf;
  eng::Ref<eng::RectTransform> _dialogRTf;
  eng::Ref<HpBarAgent> _hpBarAgent;
  // False: the hit points show elsewhere (the boss's bar across the top of
  // the fight HUD), and no bar hangs over this head.
  bool ShowsHpBar = true;
  float HpBarYOffset = 0.7f;
  float NameBarYOffset = 0.8f;
  // The HUD area the cursor keeps inside, read with each new view.
  float _maxY = -1, _maxX = -1;
  float _nameBarMoveSpeed = 10;
  float _hpShowTime = 0;
  // The skin model's size, measured once per skin: its top above the root
  // and the reach of its body from the root's axis. Bars hang over the top;
  // the cursor tests the whole body against the screen.
  uint64_t _fittedSkinId = 0;
  float _bodyTop = 0.7f;
  float _bodyRadius = 0.3f;

  static void Reflect(eng::TypeInfo& t);
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  void ShowName(const std::string& name);
  void SetNameColor(eng::Color c);
  void ShowHp();
  // pp = hit points / maximum; below zero shows an empty bar.
  void SyncHpProgress(float pp);
  void ShowPosCursor();
  void ShowDialog(const std::string& info);
  void CloseDialog();
  void CloseAll();

  // Where an off-screen cursor goes for the local point p, with hx, hy the
  // half extents less the inset; false while the point is inside them.
  static bool ClampToEdge(eng::Vec2 p, float hx, float hy, eng::Vec2& out);
  // Where a bar anchored at p goes so that the whole bar (size, pivot) stays
  // inside an area centred on the origin, less topClearance at its top.
  static eng::Vec2 KeepInside(eng::Vec2 p, eng::Vec2 size, eng::Vec2 pivot, eng::Vec2 area, float topClearance);
  // Where the actor's floating numbers start: over its bar and name bar.
  eng::Vec3 DigitPoint();
  // Hangs the bars just over the top of the current skin (a taller model, a
  // bigger bar height); nothing changes while the skin stays the same.
  void FitToSkin();
  // Whether FitToSkin has nothing left to measure.
  bool SkinMeasured() const;
  // Whether any of the actor's body shows inside the HUD area of the given
  // size, centred on the origin.
  bool BodyOnScreen(eng::Vec2 area) const;
  // Gone over the edge of the arena (see C_FallenDepth).
  bool Fallen() const;
  // The pointer's turn (degrees about z, 0 pointing up) for a marker whose
  // duck is at p, seen from the middle of the screen.
  static float PointerAngle(eng::Vec2 p);

 private:
  eng::RectTransform* Create(eng::GameObject* tpl);
  bool ToHud(eng::Vec3 world, eng::Vec2& local) const;
  void PlaceNameBar(bool snap);
  // The HUD's view revision now (0 without a HUD: nothing is reused).
  uint64_t ViewRevision();
  void PlaceAll(uint64_t view);
  void PlaceHpBar(uint64_t viewRevision);
  void PlaceDialog();
  void PlaceCursor(uint64_t viewRevision);
  void FollowFall();
  bool _hiddenByFall = false;
  // What a placement was made from and what it wrote: under the same view
  // revision from the same inputs it is written again as it was instead of
  // being worked out again (the layout takes a written place back into its
  // rectangle, so the same writes keep every later step as it was).
  struct CursorPlace {
    uint64_t Revision = 0;  // 0: none
    eng::Vec3 Pos{0};
    float BodyTop = 0, BodyRadius = 0;
    bool Placed = false, Off = false;
    eng::Vec2 At{0};
    float Angle = 0;
  };
  struct BarPlace {
    uint64_t Revision = 0;
    eng::Vec3 Point{0};
    bool Placed = false;
    eng::Vec2 At{0};
  };
  CursorPlace _cursorPlace;
  // Set by ViewRevision for the placement that follows it.
  bool _viewLaidOut = false;
  BarPlace _hpBarPlace;
  void ShowCursorAt(eng::RectTransform* rt, bool off, eng::Vec2 at, float angle);
  // The marker's pointer, found once per marker instead of by name each step.
  eng::Ref<eng::Transform> _cursorPointer;
};

}  // namespace game
