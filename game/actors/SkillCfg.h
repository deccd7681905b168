#pragma once
// The fight scene's skill table: one skill per weapon family. Publishes
// itself as Cfg when created; actors take their skill from it when they
// switch weapons.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/actors/SkillInfo.h"

namespace eng {
class TypeInfo;
}

namespace game {

class SkillCfg : public eng::Component {
 public:
  static inline const char* C_TemplatePath = "Skills/SkillCfg";

  SkillInfo Info100, Info200, Info300, Info400, Info500, Info600, Info700;

  static SkillCfg* Cfg() { return S_cfg.Get(); }
  // Cfg, or a fresh one from the authored template (lab, tests, scenes
  // without their own table).
  static SkillCfg* Ensure();

  // The skill of family 100 ... 700, none for anything else.
  std::optional<SkillInfo> GetSkillInfoByWType(int wType) const;

  static void Reflect(eng::TypeInfo& t);
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline eng::Ref<SkillCfg> S_cfg;
};

}  // namespace game
