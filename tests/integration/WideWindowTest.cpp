#include <gtest/gtest.h>
#include <stb_image.h>

#include <string>

#include "integration/AppRun.h"
#include "support/TestEnv.h"

namespace {

// In a window wider than 9:16 the game sits in a centred portrait area; the
// lists in masked scroll views (the chapter select here) show their items
// there too, not only the window's own corner.
TEST(WideWindowTest, TheChapterSelectShowsItsChaptersInALandscapeWindow) {
  std::string data = dbtest::TempDir("wide-window");
  const std::string shot = data + "/select.png";
  dbtest::AppRun r = dbtest::RunApp({"home-ui-preview", "--show", "select", "--window-size", "1280x720", "--headless",
                                     "--frames", "60", "--data-dir", data, "--screenshot", shot},
                                    data);
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  // A chapter's row in the middle of the list: its pale card, not the
  // panel's white behind an empty list.
  const unsigned char* c = px + (static_cast<size_t>(300) * w + 640) * 3;
  const int rgb[3] = {c[0], c[1], c[2]};
  stbi_image_free(px);
  EXPECT_FALSE(rgb[0] > 250 && rgb[1] > 250 && rgb[2] > 250) << rgb[0] << "," << rgb[1] << "," << rgb[2];
}

}  // namespace
