#pragma once
// What an actor shows over its head, in the fight scene's HUD layer: a name
// bar that trails the actor smoothly, a hit-point bar (the player's style or
// the enemy style) whose follow fill shows recent damage, an off-screen
// cursor that pins a duck's direction inside the screen edge, and a speech
// bubble. Every element is a copy of a HudService template under its HUD
// root, placed once per physics step from the actor's projected position.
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

  eng::Ref<ActorRoot> Owner;
  eng::Ref<eng::RectTransform> _nameBarRTf;
  eng::Ref<eng::RectTransform> _posCursorRTf;
  eng::Ref<eng::RectTransform> _hpBarRTf;
  eng::Ref<eng::RectTransform> _dialogRTf;
  eng::Ref<HpBarAgent> _hpBarAgent;
  float HpBarYOffset = 0.7f;
  float NameBarYOffset = 0.8f;
  float _maxY = -1, _maxX = -1;
  float _nameBarMoveSpeed = 10;
  float _hpShowTime = 0;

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

 private:
  eng::RectTransform* Create(eng::GameObject* tpl);
  bool ToHud(eng::Vec3 world, eng::Vec2& local) const;
  void PlaceNameBar(bool snap);
  void PlaceHpBar();
  void PlaceDialog();
  void PlaceCursor();
};

}  // namespace game
