/*
 * Instantiates eleven skins, five under Actors and six under NPCs, and checks that the
 * TemplateLink on each refers to parts of that same instance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/actors/TemplateLink.h"
#include "support/TestEnv.h"

namespace {

class TemplateLinkTest : public dbtest::EngineTest {};

// Every skin the actor can wear names a weapon hook inside itself and its
// own animation controller.
TEST_F(TemplateLinkTest, EverySkinLinksItsHookAndController) {
  std::vector<std::string> skins;
  for (int i = 1; i <= 5; ++i) skins.push_back("Actors/P101_" + std::to_string(i));
  for (int i = 1; i <= 6; ++i) skins.push_back("NPCs/N" + std::to_string(i));
  for (const auto& path : skins) {
    // A new capture for each skin, so that an error is reported with the path that caused it.
    eng::LogCapture log;
    eng::GameObject* skin = eng::Resources::Instantiate(path);
    ASSERT_NE(skin, nullptr) << path;
    for (auto& l : log.Lines())
      EXPECT_NE(l.Level, eng::LogLevel::Error) << path << ": " << l.Text;
    auto* link = skin->GetComponent<game::TemplateLink>();
    ASSERT_NE(link, nullptr) << path;
    ASSERT_TRUE(link->WeaponHookTfRight) << path;
    // A link into some other object would pass the null check, so this also asks that the hook
    // sits under this skin; the controller below has to be on the skin's own root.
    EXPECT_TRUE(link->WeaponHookTfRight->IsChildOf(skin->GetTransform())) << path;
    ASSERT_TRUE(link->BindedAC) << path;
    EXPECT_EQ(link->BindedAC->GetGameObject(), skin) << path;
  }
}

}  // namespace
