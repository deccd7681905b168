/*
 * Injects pointer, text and key events at screen positions and checks how the widgets respond:
 * clicks and drags over a scroll area, its glide after release, then a toggle, a slider and an
 * input field. The tests build a canvas in code, find an element's screen centre and press there,
 * so hit testing and dispatch run together with the handlers. The event system is static state
 * shared by the tests, so the fixture resets it before each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestHelpers.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;

// Records what the event system told it.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
 public:
  // Kept in call order, so comparing the whole list checks the sequence and also that nothing
  // extra was sent.
  std::vector<std::string> Log;
  void OnPointerDown(PointerEventData&) override { Log.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { Log.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { Log.push_back("click"); }
  void OnPointerEnter(PointerEventData&) override { Log.push_back("enter"); }
  void OnPointerExit(PointerEventData&) override { Log.push_back("exit"); }
};

class UiEventTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    EventSystem::Reset();
  }
  // The same size as MakeCanvas's default reference, so the scale is 1 and screen pixels can be
  // compared with canvas units directly.
  uitest::ScreenScope _screen{1080, 1920};
};

TEST_F(UiEventTest, TapClicksTheTopElementAndATravelledDragOfAScrollAreaDoesNot) {
  auto* canvas = uitest::MakeCanvas();
  // A scroll area with a button-like element inside.
  auto* view = uitest::MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600});
  view->GetGameObject()->AddComponent<Image>();
  view->GetGameObject()->AddComponent<RectMask>();
  // Anchor and pivot are both the top-left corner, so the anchored y is the distance scrolled: 0
  // at the top, growing as the content moves up.
  auto* content = uitest::MakeRect(view->GetGameObject(), {0, 1}, {0, 1}, {0, 0}, {600, 1800}, {0, 1});
  auto* sr = view->GetGameObject()->AddComponent<ScrollRect>();
  sr->Content = Ref<RectTransform>(content);
  sr->Horizontal = false;
  // Without inertia the content stays where the drag leaves it, which lets the distance be checked
  // below.
  sr->Inertia = false;
  // The centre lies 300 right of and 100 below the content's top-left corner. The view's top edge
  // is at 960 + 300 = 1260, so this is screen point (540, 1160).
  auto* btn = uitest::MakeRect(content->GetGameObject(), {0, 1}, {0, 1}, {300, -100}, {200, 100});
  btn->GetGameObject()->AddComponent<Image>();
  auto* rec = btn->GetGameObject()->AddComponent<Recorder>();
  Vec2 at = uitest::ScreenCenter(btn);

  // Three pixels of travel still count as a tap, so a slightly unsteady finger can click.
  EventSystem::InjectTap(0, at, at + Vec2(3, 0));
  EXPECT_EQ(rec->Log, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));

  rec->Log.clear();
  // Ten steps covering 200 pixels upward. At scale 1 the content follows by 200 units.
  EventSystem::InjectTap(0, at, at + Vec2(0, 200), 10);
  // The drag went to the scroll area: the press was released without a click.
  EXPECT_EQ(rec->Log, (std::vector<std::string>{"enter", "down", "up", "exit"}));
  EXPECT_NEAR(content->AnchoredPosition().y, 200, 1);

  // Outside the mask the button is not hit.
  content->SetAnchoredPosition({0, 700});
  rec->Log.clear();
  // The button's centre is now at 1260 + 700 - 100 = 1860: still on the 1920 high screen, but
  // above the mask's top edge at 1260. Only the mask can keep the tap away from it.
  EventSystem::InjectTap(0, uitest::ScreenCenter(btn), uitest::ScreenCenter(btn));
  EXPECT_TRUE(rec->Log.empty());
}

TEST_F(UiEventTest, ScrollAreaClampsAndGlidesInRealTime) {
  auto* canvas = uitest::MakeCanvas();
  auto* view = uitest::MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600});
  // The content has no graphic here, so the view's own Image is what the presses land on.
  view->GetGameObject()->AddComponent<Image>();
  auto* content = uitest::MakeRect(view->GetGameObject(), {0, 1}, {0, 1}, {0, 0}, {600, 1800}, {0, 1});
  auto* sr = view->GetGameObject()->AddComponent<ScrollRect>();
  sr->Content = Ref<RectTransform>(content);
  sr->Horizontal = false;
  sr->Movement = MovementType::Clamped;
  Vec2 c = uitest::ScreenCenter(view);
  // Pulling down at the top does nothing when clamped.
  EventSystem::InjectTap(0, c, c + Vec2(0, -300), 6);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01f);
  // A fling upward keeps going after release, even while the game is paused.
  Time::SetTimeScale(0);
  // The time scale is 0 from here on, so a glide driven by scaled time would not move at all.
  EventSystem::InjectPointerDown(0, c);
  for (int i = 1; i <= 5; ++i) {
    EventSystem::InjectPointerMove(0, c + Vec2(0, 40.f * static_cast<float>(i)));
    // A frame between moves gives the drag a speed, 40 pixels per frame, for the glide to carry on
    // with.
    dbtest::StepFrames(1);
  }
  EventSystem::InjectPointerUp(0, c + Vec2(0, 200));
  // Read before any further frame, so later movement comes from the glide alone.
  float released = content->AnchoredPosition().y;
  dbtest::StepFrames(20);
  EXPECT_GT(content->AnchoredPosition().y, released + 50);
  dbtest::StepFrames(400);
  // Never beyond the bottom of the content (1800 - 600 view, in canvas units).
  EXPECT_LE(content->AnchoredPosition().y, 1200.01f);
  // After 400 frames the speed must be exactly zero, not just small.
  EXPECT_EQ(sr->Velocity, Vec2(0));
}

TEST_F(UiEventTest, ToggleSliderAndInputField) {
  auto* canvas = uitest::MakeCanvas();
  auto* tgRt = uitest::MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 400}, {100, 100});
  tgRt->GetGameObject()->AddComponent<Image>();
  auto* check = uitest::MakeRect(tgRt->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* checkImg = check->GetGameObject()->AddComponent<Image>();
  auto* toggle = tgRt->GetGameObject()->AddComponent<Toggle>();
  toggle->Checkmark = Ref<Graphic>(checkImg);
  std::vector<bool> changes;
  auto sub1 = toggle->OnValueChanged.Subscribe([&](bool v) { changes.push_back(v); });
  Vec2 tc = uitest::ScreenCenter(tgRt);
  // The toggle starts on, so the first tap turns it off and hides the checkmark, and the second
  // turns it on again.
  EventSystem::InjectTap(0, tc, tc);
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(checkImg->Enabled());
  EventSystem::InjectTap(0, tc, tc);
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));

  auto* sl = uitest::MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
  sl->GetGameObject()->AddComponent<Image>();
  auto* fill = uitest::MakeRect(sl->GetGameObject(), {0, 0}, {0, 1}, {0, 0}, {0, 0});
  auto* slider = sl->GetGameObject()->AddComponent<Slider>();
  slider->FillRect = Ref<RectTransform>(fill);
  slider->SetValue(0.5f);
  // The fill is sized through its right anchor, so half the range is half the parent's width.
  EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.5f);
  Vec2 sc = uitest::ScreenCenter(sl);
  // The slider is 400 wide, so 100 right of its centre is (200 + 100) / 400 = 0.75.
  EventSystem::InjectTap(0, sc + Vec2(100, 0), sc + Vec2(100, 0));  // 100 px = 100 units at scale 1
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-3f);
  // Values outside the range are clamped; 7 ends at the upper limit, 1.
  slider->SetValue(7);
  EXPECT_FLOAT_EQ(slider->Value(), 1);

  auto* inRt = uitest::MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {400, 80});
  inRt->GetGameObject()->AddComponent<Image>();
  auto* txtRt = uitest::MakeRect(inRt->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* txt = txtRt->GetGameObject()->AddComponent<Text>();
  auto* input = inRt->GetGameObject()->AddComponent<InputField>();
  input->TextComponent = Ref<Text>(txt);
  // The limit counts characters, not bytes: the two Chinese characters typed below are six bytes
  // in UTF-8 but leave room for two more.
  input->CharacterLimit = 4;
  std::vector<std::string> ended;
  auto sub2 = input->OnEndEdit.Subscribe([&](const std::string& s) { ended.push_back(s); });
  Vec2 ic = uitest::ScreenCenter(inRt);
  EventSystem::InjectTap(0, ic, ic);
  EXPECT_TRUE(input->IsFocused());
  EventSystem::InjectTextEditing("ya");  // composing: shown, not committed
  EXPECT_EQ(txt->GetText(), "ya");
  EventSystem::InjectText("鸭子");
  EventSystem::InjectText("abc");  // only two more fit
  EXPECT_EQ(input->GetText(), "鸭子ab");
  // Removes one whole character from the end, here the b.
  EventSystem::InjectKey(8);  // backspace
  EXPECT_EQ(input->GetText(), "鸭子a");
  // Pressing elsewhere ends the edit.
  EventSystem::InjectTap(0, {5, 5}, {5, 5});
  // The tap at (5, 5) is clear of all three widgets; the field itself spans x 340 to 740 and y 620
  // to 700.
  EXPECT_FALSE(input->IsFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"鸭子a"}));
}

}  // namespace
