// Arbitrary stored text for the three saved records: loading never crashes,
// and whatever Load made of it is a sound profile that saves and loads back
// unchanged.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "game/config/CfgMgr.h"
#include "game/config/XORUtil.h"
#include "game/persistence/BattleCache.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/PveData.h"

namespace {

// Aborts so that the fuzzer records the input as a crash; the message tells which rule broke.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "persistence_load: %s\n", what);
    std::abort();
  }
}

// Runs once per process. The singletons it prepares live on between inputs, so each input starts
// by storing its text and loading again.
void InitOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  // The process id keeps parallel fuzzing jobs out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("db-fuzz-persistence-" + std::to_string(getpid()));
  eng::EngineOptions o;
  o.Headless = true;
  o.FixedFrameTime = 1.f / 40.f;
  o.DataDir = dir.string();
  eng::Engine::Init(o);
  eng::Log::SetEchoToStderr(false);
  eng::Prefs::Open(dir.string());
  // The exit handler captures nothing, so the path has to be static. It is built before atexit is
  // called and is therefore destroyed only after the handler has run.
  static const std::filesystem::path S_dir = dir;
  std::atexit([] {
    // Prefs is closed before its directory is removed, and the error_code overload keeps a failed
    // removal from throwing during exit.
    eng::Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(S_dir, ec);
  });

  // The two tables a profile is built from.
  const std::pair<const char*, std::string> tables[] = {
      {"WeaponCfg", R"({"_entryList":[{"Id":101},{"Id":201},{"Id":301}]})"},
      {"GlobalCfg", R"({"_entryList":[{"Id":101,"IntValue":200}]})"},
  };
  std::filesystem::create_directories(dir / "res" / "Cfgs");
  for (const auto& [name, text] : tables) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // Table files are stored scrambled, so the plain text is scrambled before it is written.
    game::XORUtil::EXOR(bytes);
    // The temporary stream closes at the end of the statement, so each table is complete on disk
    // before LoadAllCfgSync reads it.
    std::ofstream(dir / "res" / "Cfgs" / (std::string(name) + ".bytes"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  eng::Resources::SetRoot((dir / "res").string());
  game::CfgMgr::Instance()->LoadAllCfgSync(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitOnce();
  // The first byte picks the record, the rest is its stored text.
  if (size == 0) return 0;
  // A first byte of 7 gives 1 and picks PveData. An input of one byte stores an empty text.
  const int which = data[0] % 3;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  if (which == 0) {
    eng::Prefs::SetString(game::DataMgr::C_StorageKey, text);
    auto* mgr = game::DataMgr::Instance();
    mgr->Load();
    const game::DataStorage* s = mgr->GetStorage();
    Check(s != nullptr, "no profile after Load");
    Check(s->OwnCoinCnt >= 0, "negative coins after Load");
    Check(mgr->GetWeaponLv(101) >= 1, "weapon level below 1");
    // The loaded balance may be 0, so this also tries to spend a coin that is not there.
    mgr->ChangeOwnCoin(-1);
    Check(mgr->OwnCoinCnt() >= 0, "negative coins after a spend");
    const std::string saved = eng::JsonWrite(*mgr->GetStorage());
    // No explicit save comes first, so a balance changed by the spend must already be in the
    // store.
    mgr->Load();
    Check(eng::JsonWrite(*mgr->GetStorage()) == saved, "profile changed across save and load");
  } else if (which == 1) {
    // One text goes under both keys, so a single input exercises both parsers.
    eng::Prefs::SetString(game::PveData::C_CacheKey, text);
    eng::Prefs::SetString(game::PveData::C_DataKey, text);
    auto* pve = game::PveData::Instance();
    pve->Load();
    pve->CheckTryWeaponIdAdFlag(201);
    pve->RecordPveHisMaxLvId(101, 3);
    // At least 3, not exactly 3, because the loaded history may already hold a higher level.
    Check(pve->GetPveHisMaxLvId(101) >= 3, "history lost the higher level");
    pve->RecordSelBuff(1, 1, game::BuffType::AddAtk, 1, 0);
    // Dump has to come before the reload, or Load would read the text from before these changes.
    pve->Dump();
    const std::string cache = eng::JsonWrite(*pve->GetCacheStorage());
    pve->Load();
    // The pointer is tested first, so a cache lost on reload fails the check instead of being
    // dereferenced.
    Check(pve->GetCacheStorage() && eng::JsonWrite(*pve->GetCacheStorage()) == cache, "run cache changed on reload");
  } else {
    eng::Prefs::SetString(game::BattleCache::C_StorageKey, text);
    auto* cache = game::BattleCache::Instance();
    cache->LoadCache();
    // Adding a choice makes the round trip cover changed data as well as what the input held.
    cache->RecordSelBuff(1, 1, game::BuffType::Crit, 1, 2);
    cache->Dump();
    const std::string saved = eng::JsonWrite(*cache->GetCacheStorage());
    cache->LoadCache();
    Check(cache->GetCacheStorage() && eng::JsonWrite(*cache->GetCacheStorage()) == saved, "snapshot changed");
  }
  return 0;
}
