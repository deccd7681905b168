#pragma once
// The chapter intro before the first wave: some scene objects swap for
// intro-only ones, the intro music and its cues play, and after the authored
// length (real time) the fight's objects and its music come back.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/modes/chapter/PveStageSound.h"

namespace eng {
class TypeInfo;
}

namespace game {

class PveScene;

class PveIntroCtr : public eng::Component {
 public:
  static constexpr const char* C_FightMusic = "yazibgm";

  std::vector<eng::Ref<eng::GameObject>> _needToHideGos;
  std::vector<eng::Ref<eng::GameObject>> _needToShowGos;
  float _duration = 0;
  std::string _bgm;  // resource path of the intro music
  std::vector<PveStageSound> _sounds;

  static void Reflect(eng::TypeInfo& t);
  void Awake() override;
  // Finds the chapter scene on its first frame and becomes its intro.
  void Start() override;
  void OnDestroy() override;

  // Starts the intro; answers its length in seconds.
  float PlayIntro();

 private:
  eng::Ref<PveScene> _scene;
  static void SetAll(const std::vector<eng::Ref<eng::GameObject>>& gos, bool active);
};

}  // namespace game
