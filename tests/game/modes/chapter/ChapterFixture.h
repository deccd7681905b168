#pragma once
// A chapter fight built in code for the chapter tests: the real tables plus a
// small made-up chapter 901, the controller, the player and the boss with
// their real agents, spawn-point groups, and a fight window that records what
// it is told and picks buffs at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Prefs.h"
#include "game/actors/ActorAudio.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ActorSkill.h"
#include "game/behaviour/BossAgent.h"
#include "game/behaviour/MasterAgent.h"
#include "game/behaviour/NpcAgent.h"
#include "game/config/CfgMgr.h"
#include "game/modes/chapter/IPveMainWnd.h"
#include "game/modes/chapter/PveLogic.h"
#include "game/modes/chapter/PveNpcPoints.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/PveData.h"
#include "game/ui/EffectService.h"
#include "support/TestEnv.h"

namespace chaptest {

// The fight window as the controller sees it.
class RecordingMainWnd : public eng::Component, public game::IPveMainWnd {
 public:
  std::vector<std::string> BeginTips;  // "wave|left"
  std::vector<std::string> OverTips;
  int KillBossTips = 0;
  int Offers = 0;
  int LastRemain = -1, LastRemainTotal = -1;
  int LastLevel = -1, LastLevelTotal = -1;
  bool LevelInfoShown = false;
  bool GuideShown = false;
  int GuideShows = 0;
  // Which row of an offer to take (-1: leave the offer open) and the multiplier.
  int PickIdx = 0, PickMult = 1;
  // Prefer a row of another kind than coins, so the choice shows on the player.
  bool AvoidCoins = true;
  std::vector<game::BuffCfgEntry> LastOffer;
  int LastPicked = -1;
  SelBuffHandler Pending;

  void ShowLevelInfoPanel(bool show) override { LevelInfoShown = show; }
  void UpdateLevelInfo(int level, int total) override {
    LastLevel = level;
    LastLevelTotal = total;
  }
  void UpdateRemainInfo(int remain, int total) override {
    LastRemain = remain;
    LastRemainTotal = total;
  }
  void ShowBeginTipPanel(const std::string& a, const std::string& b) override { BeginTips.push_back(a + "|" + b); }
  void ShowOverTipPanel(const std::string& t) override { OverTips.push_back(t); }
  void ShowKillBossTipPanel() override { ++KillBossTips; }
  void ShowSelBuffPanel(const std::vector<game::BuffCfgEntry>& rows, SelBuffHandler handler) override {
    ++Offers;
    LastOffer = rows;
    if (PickIdx < 0) {
      Pending = std::move(handler);
      return;
    }
    int idx = PickIdx;
    if (AvoidCoins)
      for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (rows[static_cast<size_t>(i)].BType != game::BuffType::GotCoin) {
          idx = i;
          break;
        }
    LastPicked = idx;
    handler(idx, PickMult);
  }
  void ShowGuidPanel(bool show) override {
    GuideShown = show;
    GuideShows += show;
  }
};

class LogCapture {
 public:
  LogCapture() {
    _id = eng::Log::AddSink([this](const eng::LogLine& line) {
      if (line.Level == eng::LogLevel::Error) Errors.push_back(line.Text);
    });
  }
  ~LogCapture() { eng::Log::RemoveSink(_id); }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& e : Errors) n += e.find(text) != std::string::npos;
    return n;
  }
  std::vector<std::string> Errors;

 private:
  int _id = 0;
};

// Adds rows to a loaded table (a later row with the same id wins); the next
// test's table load puts the real table back.
template <class Category>
void AddRows(const std::string& rowsJson) {
  auto* table = const_cast<Category*>(game::CfgMgr::Instance()->GetCategory<Category>());
  ASSERT_NE(table, nullptr);
  eng::Json all = eng::Json::parse(table->ToString());
  for (auto& row : eng::Json::parse(rowsJson)) all["_entryList"].push_back(row);
  ASSERT_FALSE(table->ReadText(all.dump()).has_value());
  table->Init();
}

class ChapterTest : public dbtest::EngineTest {
 protected:
  game::PveLogic* Logic = nullptr;
  RecordingMainWnd* Wnd = nullptr;
  game::PveNpcPoints* Points = nullptr;

  void SetUp() override;

  // Groups "100" and "200", each with three points four to six units away
  // from the player's place at the origin.
  void MakeSpawnPoints();
  game::ActorRoot* MakeFighter(const std::string& name, eng::Vec3 pos);
  game::ActorRoot* MakeBoss(eng::Vec3 pos = {0, 0, 30});

  // Runs a routine of the controller to its end.
  void Run(eng::Routine r, int maxFrames = 2000);
  void StartFresh(int pveId);
  void StartContinued(int pveId, int level);

  // Starts every living duck dying and waits until the level has moved on.
  void KillLevel();
  void KillBoss();
  void KillMaster();
  bool WaitRunning(int maxFrames = 2000);
  game::BossAgent* BossAgentOf() const;
};

}  // namespace chaptest
