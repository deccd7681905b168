// The notice that progress cannot be saved, over a store on a full disk (the
// fault layer of StorageFaults).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/StorageFaults.h"
#include "engine/ui/Text.h"
#include "game/ui/UIButton.h"
#include "game/ui/UISaveNotice.h"
#include "support/TestEnv.h"

namespace {

using eng::Prefs;
using eng::PrefsHealth;
using eng::StorageFaults;
using game::UISaveNotice;

class UISaveNoticeTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    StorageFaults::SetDiskFull(false);
    _dir = dbtest::TempDir("save-notice");
  }
  void TearDown() override {
    StorageFaults::SetDiskFull(false);
    Prefs::Close();
    EngineTest::TearDown();
  }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string Banner(UISaveNotice* n) { return n->IsBannerShown() ? n->BannerText->GetText() : "<hidden>"; }
  std::string _dir;
};

TEST_F(UISaveNoticeTest, TellsWhileWritesWaitAndStoresThemWhenSpaceReturns) {
  ASSERT_TRUE(Prefs::Open(_dir));
  UISaveNotice* notice = UISaveNotice::Instance();
  ASSERT_NE(notice, nullptr);
  dbtest::StepFrames(2);
  EXPECT_EQ(Banner(notice), "<hidden>");

  StorageFaults::SetDiskFull(true);
  {
    eng::LogCapture log;
    EXPECT_FALSE(Prefs::SetString("DataStorage", std::string(64 * 1024, 'p')));
    dbtest::StepFrames(200);  // 5 s of retries on a full disk
  }
  EXPECT_EQ(Banner(notice), UISaveNotice::C_UnsavedText);
  EXPECT_EQ(Prefs::Health(), PrefsHealth::Unsaved);

  StorageFaults::SetDiskFull(false);
  eng::LogCapture log;
  // Retried within 2 s of real time, without another write of the game's.
  EXPECT_TRUE(dbtest::StepUntil([&] { return Prefs::Health() == PrefsHealth::Ok; }, 81));
  dbtest::StepFrames(1);
  EXPECT_EQ(Banner(notice), "<hidden>");
  EXPECT_TRUE(log.Contains("the progress is saved again"));
  Prefs::Close();
  eng::KeyValueStore kv;
  ASSERT_TRUE(kv.Open(Prefs::FilePathIn(_dir)));
  EXPECT_EQ(kv.GetString("DataStorage").size(), 64u * 1024);
}

TEST_F(UISaveNoticeTest, SavesThatCannotBeOpenedAreAskedAboutAndNeverWritten) {
  const std::string file = Prefs::FilePathIn(_dir);
  // The saves cannot be opened at boot: a full disk, a log that holds a
  // commit (written by a process killed before it closed) and no room for
  // the log's index.
  int round = 0;
  auto hide = [&] {
    const std::string value = "progress " + std::to_string(++round);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      eng::KeyValueStore kv;
      _exit(kv.Open(file) && kv.SetString("DataStorage", value) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::filesystem::remove(file + "-shm");
    StorageFaults::SetDiskFull(true);
    eng::LogCapture log;
    EXPECT_FALSE(Prefs::Open(_dir));
  };
  auto bringBack = [&] { StorageFaults::SetDiskFull(false); };
  hide();
  ASSERT_EQ(Prefs::Health(), PrefsHealth::Unreadable);
  UISaveNotice* notice = UISaveNotice::Instance();
  ASSERT_NE(notice, nullptr);
  int went = 0;
  notice->AskWhenUnreadable([&] { ++went; });
  EXPECT_TRUE(notice->IsPanelShown());

  {
    eng::LogCapture log;
    notice->RetryBtn->OnClickEvent.Invoke();  // still unreadable: the question stays
  }
  EXPECT_TRUE(notice->IsPanelShown());
  EXPECT_EQ(went, 0);
  bringBack();
  notice->RetryBtn->OnClickEvent.Invoke();  // a retry that opens them goes on with them
  EXPECT_FALSE(notice->IsPanelShown());
  EXPECT_EQ(went, 1);
  EXPECT_EQ(Prefs::Health(), PrefsHealth::Ok);
  EXPECT_EQ(Prefs::GetString("DataStorage"), "progress 1");

  // Playing on without saving: the launch writes into memory only.
  Prefs::Close();
  hide();
  notice->AskWhenUnreadable([&] { ++went; });
  notice->ContinueBtn->OnClickEvent.Invoke();
  EXPECT_EQ(went, 2);
  dbtest::StepFrames(1);
  EXPECT_EQ(Banner(notice), UISaveNotice::C_UnreadableText);
  const std::string before = ReadAll(file) + ReadAll(file + "-wal");
  EXPECT_TRUE(Prefs::SetString("DataStorage", "blank"));
  EXPECT_EQ(Prefs::GetString("DataStorage"), "blank");
  bringBack();
  dbtest::StepFrames(100);  // no retry touches the file
  Prefs::Close();
  EXPECT_EQ(ReadAll(file) + ReadAll(file + "-wal"), before);
  eng::KeyValueStore kv;
  ASSERT_TRUE(kv.Open(file));
  EXPECT_EQ(kv.GetString("DataStorage"), "progress 2");
}

}  // namespace
