#pragma once
// Helpers for the config tests: a resource folder with table files, and a
// fresh, unloaded config manager.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/config/XORUtil.h"
#include "game/foundation/SingletonManager.h"
#include "support/TestEnv.h"

namespace cfgtest {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Scrambled(const std::string& plain) {
  std::vector<uint8_t> b(plain.begin(), plain.end());
  game::XORUtil::EXOR(b);
  return std::string(b.begin(), b.end());
}

// A resource root holding a copy of the shipped tables.
inline std::string CopyOfShippedRoot(const std::string& name) {
  std::string root = dbtest::TempDir(name);
  fs::create_directories(fs::path(root) / "Cfgs");
  for (const auto& e : fs::directory_iterator(fs::path(dbtest::AssetsDir()) / "Cfgs"))
    fs::copy_file(e.path(), fs::path(root) / "Cfgs" / e.path().filename());
  return root;
}

// Each test starts with no services and the shipped resources.
class CfgTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    game::SingletonManager::Clear();
    dbtest::StepFrames(1);
    eng::Resources::SetRoot(dbtest::AssetsDir());
  }
  void TearDown() override {
    game::SingletonManager::Clear();
    eng::Resources::SetRoot(dbtest::AssetsDir());
    dbtest::EngineTest::TearDown();
  }
};

}  // namespace cfgtest
