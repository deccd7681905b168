/*
 * Drives game events through to two outputs: JSON lines in a local store, and batches of those
 * lines posted to a collector. The fixture points the store at a fresh temporary folder, so a test
 * can compare the events caught in memory with the lines on disk. The upload tests put an uploader
 * on the same folder and destroy and rebuild it to act out a stop and a new launch, with the
 * outbox file carrying unsent lines between the two. They post to a loopback server, a counting
 * handler or a silent socket, and wait by polling because posting goes on in the background.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/Json.h"
#include "game/config/CfgMgr.h"
#include "game/persistence/DataMgr.h"
#include "game/platform/AnalyticsSink.h"
#include "game/platform/AnalyticsUploader.h"
#include "game/platform/CollectorPost.h"
#include "game/platform/GASys.h"
#include "game/platform/SdkMgr.h"
#include "game/platform/PlatformTestEnv.h"

namespace {

using namespace game;
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, so callers check for emptiness before they
// use front() or back(). The line ends are dropped, and a last line without an end still counts as
// a line.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The chapter source, the sink's size limit and its open folder are static and outlive a test.
// TearDown puts them back so the next test does not start with this one's values.
class AnalyticsTest : public platformtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
    Dir = dbtest::TempDir("analytics");
    // Lines go to this test's own folder, which is why counts of lines can be exact.
    AnalyticsSink::Open(Dir);
    GASys::S_ChapterSource = nullptr;
  }
  void TearDown() override {
    GASys::S_ChapterSource = nullptr;
    AnalyticsSink::SetMaxBytesForTest(AnalyticsSink::C_MaxBytes);
    AnalyticsSink::Close();
    PlatformTest::TearDown();
  }
  std::string Dir;
};

TEST_F(AnalyticsTest, EveryEventEndsWithChannelAndUserId) {
  SdkMgr* sdk = SdkMgr::Instance();
  GASys::Instance()->TryWeapon(201);  // before the manager started
  // One frame lets the manager start, which adds the session start event behind the TryWeapon
  // event already caught.
  dbtest::StepFrames(1);
  AnalyticsSink::Open(Dir);  // the manager's start opened the data folder's store
  ASSERT_EQ(Events.size(), 2u);
  EXPECT_EQ(Events[1].Name, SdkMgr::C_SessionStartEvent);
  // With the session start removed, Events matches the expected list index by index. Its line is
  // not in Dir either, because the sink was pointed elsewhere when it was written.
  Events.erase(Events.begin() + 1);
  // Weapon 301 is the one GameOver reports and the old weapon SwitchWeapon names.
  DataMgr::Instance()->SetUsingWeaponId(301);
  GASys* ga = GASys::Instance();
  ga->GameOver();
  ga->MultCoin(120);
  ga->MultBuff(101);
  ga->SwitchWeapon(201);
  ga->GetRescueTask(1003);
  ga->CompleteRescueTask(1003, true);
  // Until here no chapter source is set and levels read "0_0". The view's 3012 splits into chapter
  // 3 and wave 12, so Relive reports "3_12", and its weapon comes from the view's 101 instead of
  // the stored 301.
  GASys::S_ChapterSource = [] { return GASys::ChapterView{3012, 101}; };
  ga->Relive();

  using A = GAAttrs;
  std::string id = sdk->userId;
  // TryWeapon carries user id "1" because it was sent before the manager started; the later events
  // carry the id read from the SDK manager after that.
  std::vector<std::pair<std::string, A>> want = {
      {"TryWeapon", {{"Weapon", "扫帚"}, {"Channel", "Taptap"}, {"User_Id", "1"}}},
      {"GameOver", {{"Level", "0_0"}, {"PlayerLv", "1"}, {"Weapon", "铁铲"}, {"WeaponLv", "1"}, {"Channel", "Taptap"}, {"User_Id", id}}},
      {"MultCoin", {{"CoinCnt", "120"}, {"Level", "0_0"}, {"Channel", "Taptap"}, {"User_Id", id}}},
      {"MultBuff", {{"Name", "攻击力"}, {"Level", "0_0"}, {"Channel", "Taptap"}, {"User_Id", id}}},
      {"SwitchWeapon", {{"OldWeapon", "铁铲"}, {"NewWeapon", "扫帚"}, {"Level", "0_0"}, {"Channel", "Taptap"}, {"User_Id", id}}},
      {"GetRescueTask", {{"PveLevel", "1003"}, {"Channel", "Taptap"}, {"User_Id", id}}},
      {"CompleteRescueTask", {{"PveLevel", "1003"}, {"IsMult", "True"}, {"Channel", "Taptap"}, {"User_Id", id}}},
      {"Relive", {{"Level", "3_12"}, {"PlayerLv", "1"}, {"Weapon", "拳头"}, {"WeaponLv", "1"}, {"Channel", "Taptap"}, {"User_Id", id}}},
  };
  ASSERT_EQ(Events.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(Events[i].Name, want[i].first);
    // The comparison covers the order of the attributes too, with Channel and User_Id at the end.
    EXPECT_EQ(Events[i].Attrs, want[i].second) << want[i].first;
  }
  // The same events, in the same order, as lines of the store.
  auto lines = ReadLines(AnalyticsSink::FilePath());
  ASSERT_EQ(lines.size(), want.size());
  auto j = eng::OrderedJson::parse(lines[1]);
  EXPECT_EQ(j["event"], "GameOver");
  EXPECT_EQ(j["attrs"].begin().key(), "Level");
  EXPECT_EQ(j["attrs"]["User_Id"], id);
  // The bound suits Unix time in milliseconds; the same moment in seconds would be a thousand
  // times smaller and fail.
  EXPECT_GT(j["time"].get<int64_t>(), 1600000000000);
}

TEST_F(AnalyticsTest, TheUserIdIsStrongRandomAndSurvivesARestart) {
  std::string id = GABridge::GetAddtictionUserId();
  // "XX-XX-XX-XX-XX-XX-XX-XX": eight upper-case hexadecimal pairs.
  ASSERT_EQ(id.size(), 23u) << id;
  // Eight pairs and seven dashes make 23 characters, so the dashes fall where i % 3 is 2: at 2, 5
  // and so on up to 20.
  for (size_t i = 0; i < id.size(); ++i) {
    bool hex = (id[i] >= '0' && id[i] <= '9') || (id[i] >= 'A' && id[i] <= 'F');
    EXPECT_TRUE(i % 3 == 2 ? id[i] == '-' : hex) << id;
  }
  eng::Prefs::Close();  // the next use opens the same store again, as a new launch does
  EXPECT_EQ(GABridge::GetAddtictionUserId(), id);
  // With the key gone there is nothing to read back, so a new id must be drawn, and it must differ
  // from the old one.
  eng::Prefs::DeleteKey(GABridge::C_UserIdKey);
  EXPECT_NE(GABridge::GetAddtictionUserId(), id);
}

TEST_F(AnalyticsTest, ARecordIsABetterChapterOrABetterWaveEachOnItsOwn) {
  eng::Prefs::SetInt(GASys::C_ChapterRecordKey, 2);
  eng::Prefs::SetInt(GASys::C_WaveRecordKey, 5);
  // The rows run in order on the record the row before left. From 2_5, 2005 only equals it; 3001
  // wins by chapter and resets the wave to 1; 1007 wins by wave, 7 over 1, and takes the chapter
  // down to 1. After that 1005 is lower and 1007 is equal, so neither counts.
  struct Case {
    int N;
    bool Record;
    int Chapter, Wave;
  } cases[] = {{2005, false, 2, 5}, {3001, true, 3, 1}, {1007, true, 1, 7}, {1005, false, 1, 7}, {1007, false, 1, 7}};
  for (auto& c : cases) {
    // Cleared per row so the size below counts just this call's event.
    Events.clear();
    GASys::Instance()->TryRefreshNewRecord(c.N);
    ASSERT_EQ(Events.size(), c.Record ? 1u : 0u) << c.N;
    if (c.Record) {
      EXPECT_EQ(Events[0].Attrs[0].second, std::to_string(c.Chapter) + "_" + std::to_string(c.Wave));
    }
    EXPECT_EQ(eng::Prefs::GetInt(GASys::C_ChapterRecordKey), c.Chapter) << c.N;
    EXPECT_EQ(eng::Prefs::GetInt(GASys::C_WaveRecordKey), c.Wave) << c.N;
  }
}

TEST_F(AnalyticsTest, TheStoreRotatesAtItsSizeLimit) {
  AnalyticsSink::SetMaxBytesForTest(1000);
  // Each value alone is 40 bytes, so forty lines come to well over 1000 bytes and force the store
  // to rotate.
  for (int i = 0; i < 40; ++i) AnalyticsSink::Append("E" + std::to_string(i), {{"k", std::string(40, 'x')}});
  auto cur = ReadLines(AnalyticsSink::FilePath());
  auto prev = ReadLines(Dir + "/analytics.1.jsonl");
  ASSERT_FALSE(cur.empty());
  ASSERT_FALSE(prev.empty());
  EXPECT_LE(fs::file_size(AnalyticsSink::FilePath()), 1000u);
  EXPECT_EQ(eng::OrderedJson::parse(cur.back())["event"], "E39");
  // The newest rotated file ends where the current one begins.
  int last = std::stoi(eng::OrderedJson::parse(prev.back())["event"].get<std::string>().substr(1));
  // Dropping the "E" leaves the running number. Neighbouring numbers across the two files show
  // that no event was lost or written twice at the change of file.
  int first = std::stoi(eng::OrderedJson::parse(cur.front())["event"].get<std::string>().substr(1));
  EXPECT_EQ(last + 1, first);
  EXPECT_FALSE(fs::exists(Dir + "/analytics.4.jsonl"));
}

// A collector on loopback that refuses while told to and keeps every line
// it accepted.
class FakeCollector {
 public:
  FakeCollector() {
    // The handler runs on the server's threads, so it takes the lock before it touches the
    // counters and lines the test also uses.
    _server.Post("/ingest", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(_m);
      ++Requests;
      if (Refuse > 0 || RefuseAll) {
        // Refuse = 2 turns away two requests and takes the third. Under RefuseAll the count can go
        // below zero, which the condition above reads as no refusals left.
        --Refuse;
        res.status = 503;
        return;
      }
      std::istringstream in(req.body);
      for (std::string l; std::getline(in, l);) Lines.push_back(l);
      res.status = 200;
    });
    // Binding comes before the thread starts, so the port the system picked is known by the time
    // Url() is called.
    _port = _server.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until stop(), hence a thread of its own. The constructor then waits
    // for the server to run, so an uploader made next finds it answering.
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeCollector() {
    // Stopping makes the listening call return; only then can the join finish. Destroying a thread
    // that is still joinable would end the process.
    _server.stop();
    _thread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/ingest"; }
  // Returns a copy made under the lock, so the caller can compare it while requests still come in.
  std::vector<std::string> Taken() {
    std::lock_guard lock(_m);
    return Lines;
  }
  // Public so that a test can hold it while it switches RefuseAll.
  std::mutex _m;
  int Requests = 0;
  int Refuse = 0;
  bool RefuseAll = false;
  std::vector<std::string> Lines;

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
};

// Polls for about 5 seconds at most, 1000 sleeps of 5 ms. The condition is evaluated again for the
// result, so it must have no side effects and must stay true once it is reached.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return done();
}

TEST_F(AnalyticsTest, UploadsArriveOnceInOrderAcrossRefusalsAndRestarts) {
  FakeCollector fake;
  std::vector<std::string> sent;
  // Records the bare line in sent and returns it with its line end, because the collector splits
  // bodies into lines without ends.
  auto line = [&](int i) {
    std::string l = AnalyticsSink::Line("E", {{"n", std::to_string(i)}}, 1);
    sent.push_back(l);
    return l + "\n";
  };
  // Every uploader made here works on the same folder, so a new one finds the outbox its
  // predecessor left.
  auto make = [&] {
    return std::make_unique<AnalyticsUploader>(Dir, fake.Url(), CollectorPost, std::chrono::milliseconds(5),
                                               std::chrono::milliseconds(20));
  };
  {
    // Refused twice, then three batches (200 + 200 + 50 lines).
    fake.Refuse = 2;
    auto up = make();
    for (int i = 0; i < 450; ++i) up->Enqueue(line(i));
    ASSERT_TRUE(WaitFor([&] { return up->PendingBytes() == 0; }));
    // A lower bound, since posting may begin while lines are still being queued and then split
    // them into more, smaller batches.
    EXPECT_GE(up->AcceptedBatches(), 3);
  }
  // Equality with sent rules out loss, reordering and repeats: a line posted again after it was
  // accepted would appear twice.
  EXPECT_EQ(fake.Taken(), sent);
  {
    // The collector is down: the lines wait on disk through a normal stop.
    std::lock_guard lock(fake._m);
    fake.RefuseAll = true;
  }
  {
    auto up = make();
    for (int i = 450; i < 700; ++i) up->Enqueue(line(i));
    ASSERT_TRUE(WaitFor([&] { return fake.Requests >= 5; }));
    // Numbers 450 to 699 all have three digits and the time is fixed at 1, so the 250 lines are
    // equally long; the 1 is the line end. An exact match also shows that nothing accepted earlier
    // is still pending.
    EXPECT_EQ(up->PendingBytes(), static_cast<int64_t>(250 * (sent.back().size() + 1)));
  }
  {
    std::lock_guard lock(fake._m);
    fake.RefuseAll = false;
  }
  {
    auto up = make();  // the next launch sends what waited, and only that
    ASSERT_TRUE(WaitFor([&] { return up->PendingBytes() == 0; }));
  }
  {
    auto up = make();  // and a launch after that sends nothing again
    // Gives a wrong resend time to reach the collector before its lines are compared below.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(up->PendingBytes(), 0);
  }
  EXPECT_EQ(fake.Taken(), sent);
}

// A post that counts its batches and answers what the test sets.
struct CountingPost {
  std::mutex m;
  std::vector<std::string> bodies;
  std::atomic<int> status{200};
  // The handler holds a pointer to this object, so the object must outlive the uploader; the tests
  // declare it first. Bodies are recorded before the answer, so refused batches are in the list as
  // well.
  AnalyticsUploader::PostHandler Handler() {
    return [this](const std::string&, const std::string& body, const std::atomic<bool>&) {
      std::lock_guard lock(m);
      bodies.push_back(body);
      return status.load();
    };
  }
  std::vector<std::string> Bodies() {
    std::lock_guard lock(m);
    return bodies;
  }
};

TEST_F(AnalyticsTest, UnendedAndBlankLinesNeverMakeAnEmptyBatchOrAStall) {
  {
    // A stop in the middle of a write left half a line at the outbox's end.
    std::ofstream out(Dir + "/" + AnalyticsUploader::C_OutboxName, std::ios::binary);
    // One complete line and one cut short. The first must still be sent and the second must not
    // hold up the queue.
    out << "{\"a\":1}\n{\"b\":";
  }
  CountingPost post;
  // The handler ignores the address, so nothing is contacted there.
  auto up = std::make_unique<AnalyticsUploader>(Dir, "http://127.0.0.1:9/x", post.Handler(),
                                                std::chrono::milliseconds(5), std::chrono::milliseconds(20));
  ASSERT_TRUE(WaitFor([&] { return up->PendingBytes() == 0; }));
  EXPECT_EQ(up->DroppedLines(), 1);  // the unfinished line, counted
  up->Enqueue("");
  up->Enqueue("\n");
  up->Enqueue("{\"c\":3}");  // no line end: one is added, so the next line stays apart
  up->Enqueue("{\"d\":4}\n");
  ASSERT_TRUE(WaitFor([&] { return up->PendingBytes() == 0; }));
  // Ends the uploader before the bodies are read, so no further post can add to them.
  up.reset();
  std::string all;
  for (const auto& b : post.Bodies()) {
    EXPECT_FALSE(b.empty());
    EXPECT_EQ(b.find("\n\n"), std::string::npos) << b;
    EXPECT_NE(b.front(), '\n') << b;
    // How the lines were split into batches depends on timing, so the bodies are joined and
    // compared as one text.
    all += b;
  }
  EXPECT_EQ(all, "{\"a\":1}\n{\"c\":3}\n{\"d\":4}\n");
}

TEST_F(AnalyticsTest, TheOutboxKeepsTheNewestLinesWithinItsCapAndCountsTheDropped) {
  CountingPost post;
  post.status = 500;  // the collector is down
  constexpr int64_t kCap = 2000;
  std::vector<std::string> lines;
  {
    auto up = std::make_unique<AnalyticsUploader>(Dir, "http://127.0.0.1:9/x", post.Handler(),
                                                  std::chrono::milliseconds(1), std::chrono::milliseconds(2), kCap);
    for (int i = 0; i < 300; ++i) {
      lines.push_back(AnalyticsSink::Line("E", {{"n", std::to_string(i)}}, 1));
      up->Enqueue(lines.back() + "\n");
      // Checked after every Enqueue, not just at the end: the file may not go over the cap even
      // for a moment between calls.
      EXPECT_LE(fs::file_size(Dir + "/" + AnalyticsUploader::C_OutboxName), static_cast<uintmax_t>(kCap));
    }
    const auto kept = ReadLines(Dir + "/" + AnalyticsUploader::C_OutboxName);
    ASSERT_FALSE(kept.empty());
    // No post is accepted in this block, so a line is either still in the file or counted as
    // dropped, and the two add up to the 300 queued.
    EXPECT_EQ(up->DroppedLines() + static_cast<int64_t>(kept.size()), 300);
    // What is kept is the newest, in order.
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), lines.end() - static_cast<long>(kept.size())));
  }
  // The next launch, with the collector back, sends exactly what was kept.
  post.status = 200;
  // Read between the two uploaders, while nothing is changing the outbox.
  const auto kept = ReadLines(Dir + "/" + AnalyticsUploader::C_OutboxName);
  auto up = std::make_unique<AnalyticsUploader>(Dir, "http://127.0.0.1:9/x", post.Handler(),
                                                std::chrono::milliseconds(1), std::chrono::milliseconds(2), kCap);
  ASSERT_TRUE(WaitFor([&] { return up->PendingBytes() == 0; }));
  up.reset();
  std::vector<std::string> taken;
  for (const auto& b : post.Bodies()) {
    std::istringstream in(b);
    for (std::string l; std::getline(in, l);) taken.push_back(l);
  }
  // Refused batches were posted too; the accepted ones are the last ones.
  ASSERT_GE(taken.size(), kept.size());
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), taken.end() - static_cast<long>(kept.size())));
}

TEST_F(AnalyticsTest, ASilentCollectorDoesNotHoldTheExit) {
  // A port that takes the connection and the request and never answers.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t len = sizeof a;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  // The bind asked for port 0, which lets the system choose a free one; getsockname has filled in
  // the real number, in network byte order.
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/ingest";

  std::atomic<bool> posting{false};
  // Starts at -1 so that a post that never returned can be told from one that returned 0.
  std::atomic<int> status{-1};
  // Wraps the real post to show when it begins and what it returns, and passes on the cancel flag
  // that lets it stop early.
  auto up = std::make_unique<AnalyticsUploader>(
      Dir, url, [&](const std::string& u, const std::string& body, const std::atomic<bool>& cancel) {
        posting = true;
        status = CollectorPost(u, body, cancel);
        return status.load();
      });
  up->Enqueue(AnalyticsSink::Line("E", {}, 1) + "\n");
  ASSERT_TRUE(WaitFor([&] { return posting.load(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the request is on its way
  const auto start = std::chrono::steady_clock::now();
  // Destroying the uploader must break off the running post and not wait for its time-out.
  up.reset();
  const auto took = std::chrono::steady_clock::now() - start;
  ::close(listener);
  EXPECT_LT(took, std::chrono::seconds(1));  // the post's own time-out is 10 s
  // The cancelled post returns 0, which is no HTTP status and so cannot pass for acceptance.
  EXPECT_EQ(status.load(), 0);
  // The batch was not taken: it waits for the next launch.
  EXPECT_EQ(ReadLines(Dir + "/" + AnalyticsUploader::C_OutboxName).size(), 1u);
}

}  // namespace
