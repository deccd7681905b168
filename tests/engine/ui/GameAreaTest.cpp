// The game area of a window, and pointers mapped into it: a press in the bars
// beside the game hits nothing; one inside lands on the area's own pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/GameArea.h"
#include "engine/input/Input.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"

using namespace eng;

TEST(GameAreaTest, FitsTheLargestCentredPortraitAreaIntoWiderWindows) {
  struct Case {
    int W, H;
    GameArea Want;
  };
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}},       // exactly 9:16: the whole window
      {1080, 1920, {0, 0, 1080, 1920}},
      {1280, 720, {437, 0, 405, 720}},    // landscape: bars left and right
      {720, 1000, {79, 0, 562, 1000}},    // wider portrait
      {541, 960, {0, 0, 540, 960}},       // one column too wide: the odd one goes right
      {1080, 2400, {0, 0, 1080, 2400}},   // taller phones keep the whole screen
      {0, 0, {0, 0, 1, 1}},               // a minimised window still has an area
  };
  for (const Case& c : cases) {
    GameArea a = GameArea::Fit(c.W, c.H);
    EXPECT_EQ(a.X, c.Want.X) << c.W << "x" << c.H;
    EXPECT_EQ(a.Y, c.Want.Y) << c.W << "x" << c.H;
    EXPECT_EQ(a.Width, c.Want.Width) << c.W << "x" << c.H;
    EXPECT_EQ(a.Height, c.Want.Height) << c.W << "x" << c.H;
  }
}

TEST(GameAreaTest, PressesInTheBarsMissAndDragsStayAtTheEdge) {
  GameArea a = GameArea::Fit(1280, 720);
  EXPECT_FALSE(a.Hit({100, 360}));
  EXPECT_FALSE(a.Hit({436.5f, 360}));
  EXPECT_FALSE(a.Hit({842, 360}));  // the first column of the right bar
  ASSERT_TRUE(a.Hit({437, 0}));
  EXPECT_EQ(*a.Hit({437, 0}), Vec2(0, 0));
  EXPECT_EQ(*a.Hit({640, 360}), Vec2(203, 360));
  EXPECT_EQ(a.Clamp({1200, 800}), Vec2(405, 720));
  EXPECT_EQ(a.Clamp({0, -5}), Vec2(0, 0));
}

// A real (hidden) landscape window: the cameras, the canvases and the
// pointers all measure the game area, not the window.
class GameAreaWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions o;
    o.Hidden = true;
    o.Width = 1280;
    o.Height = 720;
    _open = Window::Open(o);
    Input::Reset();
  }
  void TearDown() override {
    Input::Reset();
    Input::SetScreenSize({540, 960});
    Window::Close();
  }
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(Window::Handle());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    Input::HandleEvent(e);
  }
  bool _open = false;
};

TEST_F(GameAreaWindowTest, ScreenAndPointersUseTheGameArea) {
  ASSERT_TRUE(_open) << "no offscreen GL context";
  if (Window::DrawableWidth() != 1280 || Window::DrawableHeight() != 720)
    GTEST_SKIP() << "the offscreen driver gave " << Window::DrawableWidth() << "x" << Window::DrawableHeight();
  EXPECT_EQ(Window::ScreenWidth(), 405);
  EXPECT_EQ(Window::ScreenHeight(), 720);
  EXPECT_EQ(Canvas::ScreenSize(), Vec2(405, 720));

  Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);  // left bar
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  Mouse(SDL_MOUSEBUTTONUP, 100, 100);
  EXPECT_EQ(Input::TouchCount(), 0);

  Input::BeginFrame();
  Mouse(SDL_MOUSEBUTTONDOWN, 640, 100);  // window y is top-down; the area's is bottom-up
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::Touches()[0].Position, Vec2(203, 620));
  EXPECT_EQ(Input::ScreenSize(), Vec2(405, 720));
  Mouse(SDL_MOUSEBUTTONUP, 1200, 100);  // released over the right bar: ends at the edge
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::Touches()[0].Phase, TouchPhase::Ended);
  EXPECT_EQ(Input::Touches()[0].Position, Vec2(405, 620));
}
