// The real game over a store on a full disk: a 1 MB tmpfs holds the store
// (the data folder links its file there, so the log stays readable), filled
// to the last byte before a launch. The launch must read the profile the
// earlier launch saved (no consent again, no first chapter again), tell the
// player, and store what it played once space returns. Skipped where a
// tmpfs cannot be mounted (mounting needs root).
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "integration/AppRun.h"
#include "support/TestEnv.h"

namespace {

struct SmallDisk {
  std::string Dir;
  bool Mounted = false;
  explicit SmallDisk(std::string dir) : Dir(std::move(dir)) {
    std::filesystem::create_directories(Dir);
    Mounted = mount("tmpfs", Dir.c_str(), "tmpfs", 0, "size=1m") == 0;
  }
  ~SmallDisk() {
    if (Mounted) umount2(Dir.c_str(), MNT_DETACH);
  }
  void Fill() const {
    std::ofstream out(Dir + "/fill", std::ios::binary);
    const std::string block(4096, '\0');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
  }
  void Free() const { std::filesystem::remove(Dir + "/fill"); }
};

TEST(FullDiskTest, ALaunchOnAFullDiskReadsTheProfileTellsAndStoresItsProgressWhenSpaceReturns) {
  const std::string root = dbtest::TempDir("full-disk");
  SmallDisk disk(root + "/disk");
  if (!disk.Mounted) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  const std::string data = root + "/data";
  std::filesystem::create_directories(data);
  std::filesystem::create_symlink(disk.Dir + "/prefs.sqlite3", data + "/prefs.sqlite3");
  ASSERT_EQ(dbtest::RunApp({"kv", "set", "PolicyFlag", "1", "--data-dir", data}, data).ExitCode, 0);
  const std::vector<std::string> play = {"--headless", "--autoplay", "--fixed-dt", "0.025", "--seed", "1",
                                         "--seconds",  "600",        "--data-dir", data};
  auto first = dbtest::RunApp(play, data);
  ASSERT_EQ(first.ExitCode, 0) << first.Stderr;
  const nlohmann::json before = dbtest::Stored("DataStorage", data);
  ASSERT_TRUE(before.is_object());

  disk.Fill();
  std::vector<dbtest::SeenLine> lines;
  double signalled = -1;
  bool freed = false;
  auto second = dbtest::RunAppWatched(
      play, data, SIGKILL,
      [&](const std::vector<dbtest::SeenLine>& seen, double) {
        for (const auto& l : seen)
          if (!freed && l.Text.find("keeping the values in memory") != std::string::npos) {
            disk.Free();
            freed = true;
          }
        return false;
      },
      lines, signalled, 120);
  ASSERT_EQ(second.ExitCode, 0) << second.Stderr;
  ASSERT_TRUE(freed) << "no write was refused";
  // The log holds both launches; the second starts at its last start line.
  const size_t start = second.Log.rfind("Duck Brawl starting");
  ASSERT_NE(start, std::string::npos);
  const std::string log = second.Log.substr(start);
  // Not a blank profile: no consent, no first chapter.
  EXPECT_EQ(log.find("PrivacyPolicyPanel: waiting"), std::string::npos);
  EXPECT_EQ(log.find("boot: first launch"), std::string::npos);
  size_t at = dbtest::After(log, "keeping the values in memory", 0);
  at = dbtest::After(log, "unsaved values are stored now", at);
  dbtest::After(log, "UISaveNotice: the progress is saved again", at);

  const nlohmann::json after = dbtest::Stored("DataStorage", data);
  ASSERT_TRUE(after.is_object());
  EXPECT_GT(after.value("BattledCnt", 0), before.value("BattledCnt", 0));
}

}  // namespace
