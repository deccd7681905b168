#pragma once
// An endless fight built in code: the real tables with a few rows of our
// own, the controller, the player with its real agent, and a fight window
// that records what it is told and answers buff offers at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/actors/ActorRoot.h"
#include "game/config/CfgMgr.h"
#include "game/modes/endless/BattleLogic.h"
#include "game/modes/endless/IBattleWnd.h"
#include "support/TestEnv.h"

namespace endlesstest {

class RecordingBattleWnd : public eng::Component, public game::IBattleWnd {
 public:
  std::vector<std::string> BeginTips;
  std::vector<std::string> OverTips;
  int Offers = 0;
  int LastRemain = -1, LastTotal = -1, LastLevel = -1;
  bool InfoShown = false;
  bool GuideShown = false;
  // Which offer to take (-1: leave the offer open) and the multiplier.
  int PickIdx = 0, PickMult = 1;
  // Take the first offer of this kind when one is offered (Cnt: none).
  game::BuffType Prefer = game::BuffType::Cnt;
  // Take the first offer that is not coins, so the choice shows on the player.
  bool AvoidCoins = false;
  std::vector<game::BuffCfgEntry> LastOffer;
  int LastPicked = -1;
  SelBuffHandler Pending;

  void ShowLevelInfoPanel(bool show) override { InfoShown = show; }
  void UpdateLevelInfo(int level) override { LastLevel = level; }
  void UpdateRemainInfo(int remain, int total) override {
    LastRemain = remain;
    LastTotal = total;
  }
  void ShowBeginTipPanel(const std::string& tip) override { BeginTips.push_back(tip); }
  void ShowOverTipPanel(const std::string& tip) override { OverTips.push_back(tip); }
  void ShowGuidPanel(bool show) override { GuideShown = show; }
  void ShowSelBuffPanel(const std::vector<game::BuffCfgEntry>& offer, SelBuffHandler handler) override;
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

class EndlessTest : public dbtest::EngineTest {
 protected:
  game::BattleLogic* Logic = nullptr;
  RecordingBattleWnd* Wnd = nullptr;

  void SetUp() override;
  void TearDown() override;

  // A controller with the player, as the battle scene authors them.
  void MakeLogic();
  game::ActorRoot* MakePlayer();
  // Runs a routine of the controller to its end.
  void Run(eng::Routine r, int maxFrames = 3000);
  void StartFresh();
  // Starts every living duck dying and waits for the wave to be cleared.
  void KillWave();
  void KillMaster();
  bool WaitRunning(int maxFrames = 3000);
  game::ActorRoot* Master() const { return Logic->Master(); }
};

}  // namespace endlesstest
