#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTestHelpers.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIWndBase.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;
using game::UIButton;

// A window whose close button hides it; a second handler on the same click
// must not run once the window is gone.
class CloseWnd : public game::UIWndBase {
 public:
  Ref<UIButton> CloseBtn;
  std::vector<std::string> Log;
  int Created = 0;

 protected:
  void OnCreate() override { ++Created; }
  void OnShow() override {
    Log.push_back("show");
    Hook(CloseBtn->OnClickEvent, [this] {
      Log.push_back("close");
      GetGameObject()->SetActive(false);
    });
    Hook(CloseBtn->OnClickEvent, [this] { Log.push_back("after-close"); });
  }
  void OnHide() override { Log.push_back("hide:" + std::to_string(HookCount())); }
};

class UIWndBaseTest : public dbtest::EngineTest {
 protected:
  uitest::ScreenScope _screen{1080, 1920};
};

TEST_F(UIWndBaseTest, HiddenInTheMiddleOfAClickItsHooksStopAtOnce) {
  GameObject* canvas = uitest::MakeCanvas();
  // The button lives outside the window so it stays clickable while hidden.
  auto* btnRt = uitest::MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120});
  btnRt->GetGameObject()->AddComponent<Image>();
  auto* btn = btnRt->GetGameObject()->AddComponent<UIButton>();
  GameObject* wndGo = GameObject::Create("CloseWnd");
  wndGo->SetActive(false);
  auto* wnd = wndGo->AddComponent<CloseWnd>();
  wnd->CloseBtn = Ref<UIButton>(btn);
  wndGo->SetActive(true);
  Vec2 at = uitest::ScreenCenter(btnRt);

  EventSystem::InjectTap(0, at, at);
  EXPECT_EQ(wnd->Log, (std::vector<std::string>{"show", "close", "hide:0"}));
  EXPECT_EQ(btn->OnClickEvent.Count(), 0);
  EventSystem::InjectTap(0, at, at);  // hidden: nothing hooked any more
  EXPECT_EQ(wnd->Log.size(), 3u);

  // Shown again, it hooks once more, not twice.
  wnd->Log.clear();
  wndGo->SetActive(true);
  EXPECT_EQ(btn->OnClickEvent.Count(), 2);
  EventSystem::InjectTap(0, at, at);
  EXPECT_EQ(wnd->Log, (std::vector<std::string>{"show", "close", "hide:0"}));
  EXPECT_EQ(wnd->Created, 1);
  EXPECT_EQ(wnd->WndName, "CloseWnd");
}

}  // namespace
