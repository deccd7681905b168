#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/storage/Prefs.h"
#include "integration/AppRun.h"
#include "support/TestEnv.h"
#include "tools/realnamefake/FakeRealNameService.h"

namespace {

// The real game with the check switched on, against the fake service: an
// identity kept in the clear by an earlier version is sealed, submitted by
// itself, recognised as an adult, and the boot goes on to load.
TEST(RealNameBootTest, CachedAdultPassesTheBootGate) {
  realnamefake::FakeRealNameService fake({.Age = 30});
  ASSERT_TRUE(fake.Start());
  std::string data = dbtest::TempDir("realname-boot");
  ASSERT_TRUE(eng::Prefs::Open(data));
  eng::Prefs::SetInt("PolicyFlag", 1);  // agreed to the privacy terms earlier
  eng::Prefs::SetString("idName", "老版本");
  eng::Prefs::SetString("idcard", "OLDCLEAR110101199001011234");
  eng::Prefs::Close();

  // Real time, so the answers arrive while the boot waits (5 s delay first).
  auto r = dbtest::RunApp({"--headless", "--seconds", "7", "--data-dir", data, "--config", "IsAntiAdd=true", "--config",
                           "RealNameBaseUrl=" + fake.BaseUrl(), "--config", "RealNameTimeBaseUrl=" + fake.BaseUrl()},
                          data);
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_NE(r.Log.find("boot: loading"), std::string::npos) << r.Log;
  ASSERT_GE(fake.Requests().size(), 2u);
  EXPECT_EQ(fake.Requests()[0].Path, "/larch/notoken/realname/auth");
  EXPECT_NE(fake.Requests()[0].Body.find("OLDCLEAR110101199001011234"), std::string::npos);
  // Keyed by the analytics bridge's anonymous id.
  ASSERT_TRUE(eng::Prefs::Open(data));
  const std::string uid = eng::Prefs::GetString("addUserId");
  eng::Prefs::Close();
  EXPECT_FALSE(uid.empty());
  EXPECT_NE(fake.Requests()[0].Body.find("\"user_id\":\"" + uid + "\""), std::string::npos);

  ASSERT_TRUE(eng::Prefs::Open(data));
  EXPECT_EQ(eng::Prefs::GetInt("isaAdult"), 1);
  EXPECT_EQ(eng::Prefs::GetString("idcard").rfind("sealed1:", 0), 0u);
  eng::Prefs::Close();
  // Every file the run left: the store, the log, analytics.jsonl, crash reports.
  std::vector<std::string> scanned;
  for (const auto& e : std::filesystem::recursive_directory_iterator(data)) {
    if (!e.is_regular_file()) continue;
    std::ifstream f(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    scanned.push_back(e.path().filename().string());
    EXPECT_EQ(ss.str().find("OLDCLEAR"), std::string::npos) << e.path().filename();
    EXPECT_EQ(ss.str().find("老版本"), std::string::npos) << e.path().filename();
  }
  for (const char* f : {"prefs.sqlite3", "duckbrawl.log", "analytics.jsonl"})
    EXPECT_NE(std::find(scanned.begin(), scanned.end(), f), scanned.end()) << f;
}

}  // namespace
