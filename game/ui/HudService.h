#pragma once
// The fight scenes' screen layer over the 3D world: the HUD roots and camera,
// the templates of the elements drawn over actors, and the floating numbers
// of hits (damage to ducks and the boss, damage to the player, life stolen),
// reused from one pool per kind.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "game/foundation/SceneInstance.h"
#include "game/ui/FloatDigitItem.h"

namespace eng {
class Camera;
class RectTransform;
class TypeInfo;
}  // namespace eng

namespace game {

class HudService : public SceneInstance<HudService> {
 public:
  enum class DigitKind { NpcDamage = 0, NpcDamageCrit, PlayerDamage, PlayerDamageCrit, SuckBlood, Count };

  eng::Ref<eng::Camera> HudCamera;
  eng::Ref<eng::RectTransform> HudRootRTf;
  eng::Ref<eng::RectTransform> NumberRootRTf;
  eng::Ref<eng::GameObject> NPCDamageDigitTemplate, NPCDamageCritDigitTemplate;
  eng::Ref<eng::GameObject> PlayerDamageDigitTemplate, PlayerDamageCritDigitTemplate;
  eng::Ref<eng::GameObject> SuckBloodDigitTemplate;
  eng::Ref<eng::GameObject> NameBarTemplate, HpBarTemplate, NPCHpBarTemplate, PosCursorTemplate, DialogTemplate;
  // How far down from the top the fight window's top row of controls (pause
  // button, wave counters) reaches, in HUD root units: the boss's bar keeps
  // below it so it never hides under them.
  float TopClearance = 0;

  static void Reflect(eng::TypeInfo& t);
  void Update() override;
  void OnDestroy() override;

  void ShowNPCDamageFloatDigit(eng::Vec3 worldPos, int damage, bool crit, float lifeTime);
  void ShowPlayerDamageFloatDigit(eng::Vec3 worldPos, int damage, bool crit, float lifeTime);
  void ShowSuckBloodFloatDigit(eng::Vec3 worldPos, int amount, float lifeTime);

  // Whether a window of the scene covers the fight world (or the windows are
  // switched off while a stage moment plays): the actor elements and the
  // numbers then hide.
  static bool WorldCovered();

  // A world point seen by the main camera, as a local point of root seen by
  // the HUD camera (false without a main camera). rootLaidOut: the root's
  // chain was brought up to date since anything could have moved it (as
  // ViewRevision does), so it is not done again.
  bool WorldToHudLocal(eng::Vec3 world, eng::RectTransform* root, eng::Vec2& local, bool rootLaidOut = false) const;
  // The second half of that: a screen point of the main camera's picture.
  bool ScreenToHudLocal(eng::Vec2 screen, eng::RectTransform* root, eng::Vec2& local, bool rootLaidOut = false) const;
  // Changes whenever what takes a world point to the HUD root might have
  // (the main camera's view, projection or picture size, the HUD root's
  // place and the HUD camera): an element placed under the same revision
  // from the same world point lands where it did. With a main camera it
  // brings the HUD root's chain up to date first.
  uint64_t ViewRevision();

  int PoolCount(DigitKind k) const { return static_cast<int>(_pools[static_cast<int>(k)].size()); }
  int CreatedCount(DigitKind k) const { return _created[static_cast<int>(k)]; }
  int LiveCount(DigitKind k) const { return static_cast<int>(_live[static_cast<int>(k)].size()); }
  static std::string DamageText(int damage, bool crit);
  static std::string SuckBloodText(int amount);

 private:
  void Show(DigitKind kind, eng::Vec3 worldPos, const std::string& text, float lifeTime);
  void Place(eng::GameObject* go, eng::Vec3 worldPos) const;
  eng::GameObject* Template(DigitKind k) const;
  std::vector<eng::Ref<eng::GameObject>> _pools[static_cast<int>(DigitKind::Count)];
  // Numbers on screen, counted down in real time so they go while paused, and
  // placed over their world points each frame.
  std::vector<FloatDigitItem> _live[static_cast<int>(DigitKind::Count)];
  int _created[static_cast<int>(DigitKind::Count)] = {};
  struct ViewKey {
    const eng::Camera* Main = nullptr;
    eng::Mat4 MainView{0}, MainProjection{0};
    int MainWidth = 0, MainHeight = 0;
    const eng::RectTransform* Root = nullptr;
    const eng::Camera* Hud = nullptr;
    eng::Mat4 HudView{0}, HudProjection{0};
    int HudWidth = 0, HudHeight = 0;
  };
  ViewKey _viewKey;
  // The local poses of the HUD root and every transform above it.
  std::vector<float> _rootChain, _chainScratch;
  uint64_t _viewRevision = 0;  // 0: none yet
};

}  // namespace game
