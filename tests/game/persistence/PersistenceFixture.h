#pragma once
// The three stores over a fresh key-value store and small data tables:
// weapons 101, 201, 301; 200 start coins; skins at levels 1, 5, 10; chapter
// 101 with levels 1-10, chapter 102 with levels 1, 2 and 4.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "game/config/CfgMgr.h"
#include "game/config/XORUtil.h"
#include "game/foundation/BuildSwitches.h"
#include "game/foundation/SingletonManager.h"
#include "game/persistence/BattleCache.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/PveData.h"
#include "game/persistence/ToPveParam.h"
#include "support/TestEnv.h"

namespace dbtest {

using Tables = std::map<std::string, std::string>;

inline Tables DefaultTables() {
  std::string levels;
  for (int i = 1; i <= 10; ++i) levels += (i > 1 ? "," : "") + std::string("{\"Id\":") + std::to_string(101000 + i) + "}";
  levels += R"(,{"Id":102001},{"Id":102002},{"Id":102004})";
  return {
      {"WeaponCfg", R"({"_entryList":[{"Id":101,"Name":"拳头"},{"Id":201,"Name":"扫帚"},{"Id":301,"Name":"铲子"}]})"},
      {"GlobalCfg", R"({"_entryList":[{"Id":101,"IntValue":200}]})"},
      {"SkinCfg", R"({"_entryList":[{"Id":1,"NeedLv":1},{"Id":2,"NeedLv":5},{"Id":3,"NeedLv":10}]})"},
      {"PveLevelCfg", "{\"_entryList\":[" + levels + "]}"},
  };
}

// Replaces the loaded tables with these (scrambled like shipped files); the
// tables not given are missing.
inline void LoadTables(const Tables& tables) {
  std::filesystem::path root = TempDir("tables");
  std::filesystem::create_directories(root / "Cfgs");
  for (const auto& [name, text] : tables) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    game::XORUtil::EXOR(bytes);
    std::ofstream(root / "Cfgs" / (name + ".bytes"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::string previous = eng::Resources::Root();
  eng::Resources::SetRoot(root.string());
  game::CfgMgr::DestroyInstance();
  {
    eng::LogCapture quiet;  // the tables not given are reported missing
    game::CfgMgr::Instance()->LoadAllCfgSync(nullptr);
  }
  eng::Resources::SetRoot(previous);
}

class PersistenceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::SingletonManager::Clear();
    game::ToPveParam::Shared().Clear();
    _dataDir = TempDir("persistence");
    ASSERT_TRUE(eng::Prefs::Open(_dataDir));
    LoadTables(DefaultTables());
  }

  void TearDown() override {
    game::SingletonManager::Clear();
    game::BuildSwitches::SetDyRecordScreenVersionForTest(false);
    eng::Prefs::Close();
    EngineTest::TearDown();
  }

  // Replaces the loaded tables with these (scrambled like shipped files).
  static void LoadTables(const Tables& tables) { dbtest::LoadTables(tables); }

  // The next launch: the stores are made again over the same file.
  void Restart() {
    game::DataMgr::DestroyInstance();
    game::PveData::DestroyInstance();
    game::BattleCache::DestroyInstance();
    eng::Prefs::Close();
    ASSERT_TRUE(eng::Prefs::Open(_dataDir));
  }

  // The engine's notices reach components from their first frame on.
  static void SendPause(bool paused) {
    StepFrames(1);
    eng::Engine::SendApplicationPause(paused);
  }
  static void SendFocus(bool focused) {
    StepFrames(1);
    eng::Engine::SendApplicationFocus(focused);
  }

  static game::DataMgr& Data() { return *game::DataMgr::Instance(); }
  static game::PveData& Pve() { return *game::PveData::Instance(); }
  static game::BattleCache& Battle() { return *game::BattleCache::Instance(); }

  static std::string Stored(const char* key) { return eng::Prefs::GetString(key, "<missing>"); }
  static void Store(const char* key, const std::string& text) { ASSERT_TRUE(eng::Prefs::SetString(key, text)); }

  // The texts kept aside as "<key>.damaged-<seconds>" before a repair.
  static std::vector<std::string> DamagedCopies(const std::string& key) {
    std::vector<std::string> out;
    for (const auto& e : eng::Prefs::Store().List())
      if (e.Key.rfind(key + ".damaged-", 0) == 0) out.push_back(e.TextValue);
    return out;
  }

  // Lines of the given level, in order.
  static std::vector<std::string> Errors(const eng::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& l : log.Lines())
      if (l.Level == eng::LogLevel::Error) out.push_back(l.Text);
    return out;
  }

  std::string _dataDir;
};

}  // namespace dbtest
