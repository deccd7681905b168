/*
 * Holds the skill records and hands out copies of them by weapon family. The latest table to wake
 * becomes the shared one, and Ensure instantiates the template when no live table is published.
 */
#include "game/actors/SkillCfg.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/resources/Resources.h"

namespace game {

DB_REGISTER_COMPONENT(SkillCfg);

void SkillCfg::Reflect(eng::TypeInfo& t) {
  t.Field("Info100", &SkillCfg::Info100)
      .Field("Info200", &SkillCfg::Info200)
      .Field("Info300", &SkillCfg::Info300)
      .Field("Info400", &SkillCfg::Info400)
      .Field("Info500", &SkillCfg::Info500)
      .Field("Info600", &SkillCfg::Info600)
      .Field("Info700", &SkillCfg::Info700);
}

void SkillCfg::Awake() { S_cfg = eng::Ref<SkillCfg>(this); }

void SkillCfg::OnDestroy() {
  // A table that was replaced by a newer one must leave the newer one published.
  if (S_cfg.Get() == this) S_cfg.Reset();
}

SkillCfg* SkillCfg::Ensure() {
  if (SkillCfg* c = Cfg(); c && !c->IsPendingDestroy()) return c;
  eng::GameObject* go = eng::Resources::Instantiate(C_TemplatePath);
  SkillCfg* c = go ? go->GetComponent<SkillCfg>() : nullptr;
  // A missing template and a template without the component both end here, so callers must expect
  // null.
  if (!c) eng::Log::Error(std::string("no skill table at ") + C_TemplatePath);
  return c;
}

// Takes the family, not the weapon id: 301 yields nothing, while WeaponFamily(301) = 300 finds
// Info300.
std::optional<SkillInfo> SkillCfg::GetSkillInfoByWType(int wType) const {
  switch (wType) {
    case 100: return Info100;
    case 200: return Info200;
    case 300: return Info300;
    case 400: return Info400;
    case 500: return Info500;
    case 600: return Info600;
    case 700: return Info700;
    default: return std::nullopt;
  }
}

}  // namespace game
