/*
 * Builds objects from JSON templates and scenes in a temporary resource folder and checks what
 * arrives in the world. The fixture writes the files and points Resources at that folder before a
 * test runs, then unloads and restores the old root afterwards. Templates go through
 * Resources::Instantiate, which fills component fields by their reflected names and ties
 * references to the new copy. Scenes are loaded by index through SceneManager, and the swap is
 * complete only after a frame has been stepped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneManager.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

// Has one field of each kind the template reader is tested on: number, list, colour, rotation,
// object reference and component reference. The names given in Reflect are the keys used in the
// JSON.
class Holder : public Component {
 public:
  int Count = 0;
  std::vector<float> Weights;
  Color Tint;
  Quat Turn{1, 0, 0, 0};
  Ref<GameObject> Target;
  Ref<Transform> Hook;
  static void Reflect(TypeInfo& t) {
    t.Field("Count", &Holder::Count)
        .Field("Weights", &Holder::Weights)
        .Field("Tint", &Holder::Tint)
        .Field("Turn", &Holder::Turn)
        .Field("Target", &Holder::Target)
        .Field("Hook", &Holder::Hook);
  }
};
DB_REGISTER_COMPONENT(Holder);

// Creates the parent folders first because ofstream does not. The stream is a temporary that
// closes at the end of the statement, so the text is on disk when the function returns.
void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

class SceneAndTemplateTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    _root = dbtest::TempDir("assets");
    // Read before SetRoot replaces it, so that TearDown can put it back.
    _oldRoot = Resources::Root();
    Resources::SetRoot(_root);
    // Reference paths start at the template's own root, so "Arm/Hand" is the grandchild below. The
    // child objects are listed after the component that refers to them.
    WriteFile(_root + "/T/Thing.json", R"({
      "name": "Thing", "position": [1, 2, 3],
      "components": [{"type": "Holder", "Count": 7, "Weights": [0.5, 1.5], "Tint": "#ff0000",
                      "Turn": {"euler": [0, 90, 0]},
                      "Target": {"ref": "Arm/Hand"}, "Hook": {"ref": "Arm", "component": "Transform"}}],
      "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]
    })");
    // The name in the scene entry wins over the template's "Thing", which is why a test can look
    // up "A2/Arm/Hand".
    WriteFile(_root + "/Scenes/A.json", R"({"objects": [{"name": "A1"}, {"name": "A2", "template": "T/Thing"}]})");
    WriteFile(_root + "/Scenes/B.json", R"({"objects": [{"name": "B1"}]})");
    // The order gives the scene indices: 0 is A and 1 is B.
    SceneManager::SetBuildScenes({"Scenes/A", "Scenes/B"});
  }
  void TearDown() override {
    // Comes before the root is restored, so resources from the temporary folder do not linger
    // under the old root.
    Resources::UnloadAll();
    Resources::SetRoot(_oldRoot);
    dbtest::EngineTest::TearDown();
  }
  std::string _root, _oldRoot;
};

TEST_F(SceneAndTemplateTest, TemplateFieldsAndReferencesPointIntoEachCopy) {
  GameObject* a = Resources::Instantiate("T/Thing");
  GameObject* b = Resources::Instantiate("T/Thing");
  ASSERT_TRUE(a && b);
  auto* ha = a->GetComponent<Holder>();
  auto* hb = b->GetComponent<Holder>();
  EXPECT_EQ(ha->Count, 7);
  EXPECT_EQ(ha->Weights, (std::vector<float>{0.5f, 1.5f}));
  EXPECT_EQ(ha->Tint, Color(1, 0, 0, 1));
  // Turning 90 degrees about y takes +z to +x, so the dot product with +x is 1, within rounding.
  EXPECT_NEAR(glm::dot(ha->Turn * Vec3(0, 0, 1), Vec3(1, 0, 0)), 1.f, 1e-5);
  EXPECT_EQ(a->GetTransform()->LocalPosition(), Vec3(1, 2, 3));
  // References resolve inside each copy, never into the prototype or the other copy.
  EXPECT_EQ(ha->Target.Get(), a->GetTransform()->Find("Arm/Hand")->GetGameObject());
  EXPECT_EQ(hb->Target.Get(), b->GetTransform()->Find("Arm/Hand")->GetGameObject());
  EXPECT_EQ(ha->Hook.Get(), a->GetTransform()->Find("Arm"));
  // Copies are independent.
  ha->Count = 1;
  ha->Weights.push_back(9);
  EXPECT_EQ(hb->Count, 7);
  EXPECT_EQ(hb->Weights.size(), 2u);
  // A fresh instance still reads 7, so changing a copy did not write through to the prototype.
  EXPECT_EQ(Resources::Instantiate("T/Thing")->GetComponent<Holder>()->Count, 7);
  // A clone of a live object copies its current values.
  GameObject* c = World::Instantiate(a);
  EXPECT_EQ(c->GetComponent<Holder>()->Count, 1);
  // The clone's reference moves to its own hand and does not keep pointing at the one in the
  // source object.
  EXPECT_EQ(c->GetComponent<Holder>()->Target.Get(), c->GetTransform()->Find("Arm/Hand")->GetGameObject());
}

TEST_F(SceneAndTemplateTest, MissingResourcesAnswerAbsent) {
  // Has to exist before the calls below, so that it sees the errors they log.
  LogCapture log;
  EXPECT_EQ(Resources::Instantiate("T/Nope"), nullptr);
  EXPECT_FALSE(Resources::LoadText("T/Nope"));
  // A path that climbs out of the root and an absolute path both answer absent, like a name that
  // does not exist.
  EXPECT_FALSE(Resources::LoadBytes("../outside"));
  EXPECT_FALSE(Resources::LoadText("/etc/passwd"));
  // Holds two separate errors, an unregistered type and a string for an int field. Each must be
  // logged by name without stopping the build.
  WriteFile(_root + "/T/Bad.json", R"({"name": "Bad", "components": [{"type": "NoSuchType"}, {"type": "Holder", "Count": "x"}]})");
  GameObject* bad = Resources::Instantiate("T/Bad");
  ASSERT_NE(bad, nullptr);  // bad parts are reported, the rest is built
  EXPECT_TRUE(log.ContainsError("unknown component type 'NoSuchType'"));
  EXPECT_TRUE(log.ContainsError("Holder.Count"));
}

TEST_F(SceneAndTemplateTest, SceneReplacementKeepsSurvivors) {
  SceneManager::LoadScene(0);
  dbtest::StepFrames(1);
  ASSERT_NE(World::Find("A1"), nullptr);
  ASSERT_NE(World::Find("A2/Arm/Hand"), nullptr);
  GameObject* keeper = GameObject::Create("Keeper");
  World::DontDestroyOnLoad(keeper);
  // Holds a handle and not a raw pointer, so it can be asked after the swap whether the object is
  // still alive.
  Ref<GameObject> a1(World::Find("A1"));
  SceneManager::LoadScene(1);
  EXPECT_TRUE(a1);  // replaced only at the end of the frame
  dbtest::StepFrames(1);
  EXPECT_FALSE(a1);
  // A2 goes with its scene, while Keeper stays because it was marked before the load.
  EXPECT_EQ(World::Find("A2"), nullptr);
  EXPECT_NE(World::Find("B1"), nullptr);
  EXPECT_NE(World::Find("Keeper"), nullptr);
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
}

}  // namespace

namespace {

class Vec4Holder : public eng::Component {
 public:
  eng::Vec4 Area{0};
  static void Reflect(eng::TypeInfo& t) { t.Field("Area", &Vec4Holder::Area); }
};
DB_REGISTER_COMPONENT(Vec4Holder);

TEST_F(SceneAndTemplateTest, Vec4FieldsReadFromLists) {
  // Written inside the test because no other test needs this template. The four list entries fill
  // the vector in order.
  WriteFile(_root + "/T/V4.json", R"({"name": "V", "components": [{"type": "Vec4Holder", "Area": [1, 2, 3, 4]}]})");
  GameObject* v = Resources::Instantiate("T/V4");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetComponent<Vec4Holder>()->Area, eng::Vec4(1, 2, 3, 4));
}

}  // namespace
