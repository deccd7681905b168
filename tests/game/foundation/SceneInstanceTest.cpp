/*
 * Tests two ways of publishing a component through a static Instance(). SceneInstance publishes
 * the component created last and gives it up when it is destroyed or its scene is unloaded.
 * KeptInstance builds its object from a template on first use, logs an error when that fails, and
 * keeps the object across scene unloads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "game/foundation/SceneInstance.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;

class SceneCtrl : public game::SceneInstance<SceneCtrl> {
 public:
  bool SawItselfPublished = false;

 protected:
  // Records whether Instance() already returns this object while its own set-up is still running.
  void OnCreate() override { SawItselfPublished = Instance() == this; }
};
DB_REGISTER_COMPONENT(SceneCtrl);

class KeptSvc : public game::KeptInstance<KeptSvc> {
 public:
  static inline std::string C_TemplatePath = "Test/KeptSvc";
};
DB_REGISTER_COMPONENT(KeptSvc);

class SceneInstanceTest : public dbtest::EngineTest {};

TEST_F(SceneInstanceTest, TheLastCreatedIsPublishedUntilItGoes) {
  EXPECT_FALSE(SceneCtrl::HasInstance());
  auto* first = GameObject::Create("first")->AddComponent<SceneCtrl>();
  EXPECT_TRUE(first->SawItselfPublished);  // set before the controller's own set-up
  auto* second = GameObject::Create("second")->AddComponent<SceneCtrl>();
  EXPECT_EQ(SceneCtrl::Instance(), second);
  World::Destroy(second->GetGameObject());
  EXPECT_EQ(SceneCtrl::Instance(), nullptr);  // marked: absent before the frame ends
  dbtest::StepFrames(1);
  EXPECT_EQ(SceneCtrl::Instance(), nullptr);  // no fall-back to an older one

  auto* third = GameObject::Create("third")->AddComponent<SceneCtrl>();
  ASSERT_EQ(SceneCtrl::Instance(), third);
  World::UnloadScene(World::CurrentScene());
  EXPECT_FALSE(SceneCtrl::HasInstance());
}

TEST_F(SceneInstanceTest, KeptInstanceComesFromItsTemplateOrLogsWhyNot) {
  std::string dir = dbtest::TempDir("assets");
  std::string old = Resources::Root();
  Resources::SetRoot(dir);
  std::filesystem::create_directories(dir + "/Test");
  struct Case {
    const char* File;  // empty: no template at all
    bool Made;
  };
  // The case that succeeds has to come last: its instance is kept, so Instance() would go on
  // returning it and a later failing case could not fail.
  for (Case c : {Case{"", false}, Case{R"({"name": "Svc"})", false},
                 Case{R"({"name": "Svc", "components": [{"type": "KeptSvc"}]})", true}}) {
    SCOPED_TRACE(c.File);
    // Forgets the template of the previous case, so that Instance() picks up the file written for
    // this one.
    Resources::ReleaseTemplate(KeptSvc::C_TemplatePath);
    if (*c.File) std::ofstream(dir + "/Test/KeptSvc.json") << c.File;
    int before = World::ObjectCount();
    LogCapture log;
    KeptSvc* s = KeptSvc::Instance();
    EXPECT_EQ(s != nullptr, c.Made);
    EXPECT_EQ(log.ContainsError("the template 'Test/KeptSvc' is missing or has no KeptSvc"), !c.Made);
    if (!c.Made) {
      // Destroyed objects leave at the end of a frame, so one step is needed before the count can
      // match. This matters for the second case, whose template is there but has no KeptSvc.
      dbtest::StepFrames(1);
      EXPECT_EQ(World::ObjectCount(), before);  // nothing left behind
      continue;
    }
    EXPECT_EQ(KeptSvc::Instance(), s);  // made once
    World::UnloadScene(World::CurrentScene());
    EXPECT_EQ(KeptSvc::Instance(), s);  // kept across scene loads
  }
  Resources::SetRoot(old);
}

}  // namespace
