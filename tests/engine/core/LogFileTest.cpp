/*
 * Writes past a small size limit and reads the log files back as one list, then checks how
 * numbered names are formed. The rotation test starts from a file that already holds 151 bytes and
 * adds 40 numbered lines. Joining the older files and the current one makes cut or misordered
 * lines show.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/TestEnv.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(LogFileTest, TheFileRotatesAtItsLimitKeepingThreeOlderFiles) {
  const std::string dir = dbtest::TempDir("log-rotation");
  const std::string path = dir + "/duckbrawl.log";
  {
    std::ofstream(path) << std::string(150, 'x') << "\n";  // an earlier run's lines count too
  }
  eng::LogCapture quiet;
  ASSERT_TRUE(eng::Log::SetFile(path, 200));
  for (int i = 0; i < 40; ++i) eng::Log::Info("line " + std::to_string(100 + i) + std::string(20, '.'));
  eng::Log::SetFile("");

  // Each line is 33 bytes: six fit in 200.
  EXPECT_FALSE(fs::exists(eng::Log::RotatedPath(path, 4)));
  std::vector<std::string> all;
  // The highest number is the oldest file, so counting down and adding the current file last gives
  // the lines in writing order.
  for (int n = eng::Log::C_KeptFiles; n >= 1; --n) {
    const std::string p = eng::Log::RotatedPath(path, n);
    ASSERT_TRUE(fs::exists(p)) << p;
    EXPECT_LE(fs::file_size(p), 200u) << p;
    for (auto& l : ReadLines(p)) all.push_back(l);
  }
  EXPECT_LE(fs::file_size(path), 200u);
  for (auto& l : ReadLines(path)) all.push_back(l);
  // What is kept is the newest lines, in order, none cut.
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back(), "[I] line 139" + std::string(20, '.'));
  for (size_t i = 1; i < all.size(); ++i) EXPECT_EQ(all[i].size(), 32u) << all[i];
  // The numbers run from 100 to 139, always three digits, so comparing the text also compares the
  // numbers.
  for (size_t i = 2; i < all.size(); ++i) EXPECT_EQ(all[i] > all[i - 1], true) << all[i];
}

TEST(LogFileTest, RotatedNamesKeepTheExtension) {
  EXPECT_EQ(eng::Log::RotatedPath("d/duckbrawl.log", 1), "d/duckbrawl.1.log");
  EXPECT_EQ(eng::Log::RotatedPath("d/game", 2), "d/game.2");
  // A dot in a directory name starts no extension, so the number goes at the end.
  EXPECT_EQ(eng::Log::RotatedPath("d.x/game", 3), "d.x/game.3");
  EXPECT_EQ(eng::Log::RotatedPath("d/.hidden", 1), "d/.hidden.1");
}

}  // namespace
