/*
 * Checks that identity values end up sealed in the prefs folder and can be read back from it. Each
 * test stores or loads through IdentityVault and then looks at the raw files, the stored string or
 * the key file's mode. A simulated restart closes the prefs and forgets the key in memory, so a
 * later load has to rely on what is on disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/compliance/IdentityVault.h"
#include "support/TestEnv.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Joins the raw bytes of every file in the folder, so a search also covers side files of the
// store. Their order is unspecified, so only searches make sense.
std::string FileBytes(const std::string& dir) {
  std::string all;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream f(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    all += ss.str();
  }
  return all;
}

class IdentityVaultTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    _dir = dbtest::TempDir("vault");
    ASSERT_TRUE(eng::Prefs::Open(_dir));
    IdentityVault::ForgetKey();
  }
  void TearDown() override {
    eng::Prefs::Close();
    IdentityVault::ForgetKey();
    dbtest::EngineTest::TearDown();
  }
  void Reopen() {
    eng::Prefs::Close();
    // Without this the key held in memory could still open values whose key file is gone.
    IdentityVault::ForgetKey();
    ASSERT_TRUE(eng::Prefs::Open(_dir));
  }
  std::string _dir;
};

TEST_F(IdentityVaultTest, ClearValuesOfAnEarlierVersionAreSealedAndGoneFromTheFile) {
  const std::string card = "CLEARCARD110101199001011234";
  eng::Prefs::SetString("idcard", card);
  eng::Prefs::SetString("idName", "旧名字");
  Reopen();  // the earlier version quit: its values sit in the file
  ASSERT_NE(FileBytes(_dir).find(card), std::string::npos);
  // Loading is what seals a clear value, so the file checks below depend on these two calls.
  EXPECT_EQ(IdentityVault::Load("idcard"), card);
  EXPECT_EQ(IdentityVault::Load("idName"), "旧名字");
  EXPECT_EQ(eng::Prefs::GetString("idcard").rfind(IdentityVault::C_SealedPrefix, 0), 0u);
  EXPECT_EQ(FileBytes(_dir).find(card), std::string::npos);
  EXPECT_EQ(FileBytes(_dir).find("旧名字"), std::string::npos);
  Reopen();
  EXPECT_EQ(IdentityVault::Load("idcard"), card);  // sealed values read back after a restart
}

TEST_F(IdentityVaultTest, SealedValuesOpenOnlyWithTheirKeyNameAndKeyFile) {
  ASSERT_TRUE(IdentityVault::Store("idcard", "110101199001011234"));
  const std::string sealed = eng::Prefs::GetString("idcard");
  std::string out;
  EXPECT_TRUE(IdentityVault::Open("idcard", sealed, out));
  EXPECT_EQ(out, "110101199001011234");
  EXPECT_FALSE(IdentityVault::Open("idName", sealed, out));  // bound to its key
  std::string flipped = sealed;
  const size_t mid = IdentityVault::C_SealedPrefix.size() + 20;  // inside the cipher text
  // Picks a letter that differs from the present one, so the text really changes yet keeps its
  // length.
  flipped[mid] = flipped[mid] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(IdentityVault::Open("idcard", flipped, out));
  for (const char* bad : {"sealed1:", "sealed1:!!!!", "sealed1:AAAA", "other"})
    EXPECT_FALSE(IdentityVault::Open("idcard", bad, out)) << bad;
  EXPECT_NE(IdentityVault::Seal("idcard", "x"), IdentityVault::Seal("idcard", "x"));  // fresh nonce each time

  struct stat st {};
  ASSERT_EQ(::stat(IdentityVault::KeyFilePath().c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner
  // only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A lost key file: the value cannot open, is removed and reads as empty.
  fs::remove(IdentityVault::KeyFilePath());
  Reopen();
  eng::LogCapture log;
  EXPECT_EQ(IdentityVault::Load("idcard"), "");
  EXPECT_FALSE(eng::Prefs::HasKey("idcard"));
  EXPECT_TRUE(log.ContainsError("IdentityVault: idcard does not open; removed"));
}

TEST_F(IdentityVaultTest, KeyFileOpenToOthersIsClosedUp) {
  ASSERT_TRUE(IdentityVault::Store("idName", "某某"));
  ::chmod(IdentityVault::KeyFilePath().c_str(), 0644);
  Reopen();
  eng::LogCapture log;
  // Loading has to do both: open the value with the existing key and set the file's mode back to
  // 0600.
  EXPECT_EQ(IdentityVault::Load("idName"), "某某");
  struct stat st {};
  ASSERT_EQ(::stat(IdentityVault::KeyFilePath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
