/*
 * Writes buff tables as JSON into a copy of the resource root, loads them through CfgMgr and
 * checks what the two offer utilities draw from them. Row, FactorRow and Table build the text,
 * Load scrambles and stores it, and the tests then ask GetRandomBuffItem for a wave, or for a
 * chapter and a level. The utilities' kind tables, the resource root and the random generator are
 * shared by the whole process, so a test loads its tables before the first draw. The text test at
 * the end needs no tables and works on entries made by hand.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/actors/BuffCfgUtil.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/BuffTextUtil.h"
#include "game/actors/ModeController.h"
#include "game/actors/PveBuffCfgUtil.h"
#include "game/config/CfgMgr.h"
#include "game/config/CfgTestSupport.h"

using namespace game;

namespace {

// Buff tables written into a copy of the shipped resources, and both offer
// utilities starting from an empty kind table.
class BuffOfferTest : public cfgtest::CfgTest {
 protected:
  void SetUp() override {
    cfgtest::CfgTest::SetUp();
    BuffCfgUtil::ResetTypeTable();
    PveBuffCfgUtil::ResetTypeTable();
  }
  void TearDown() override {
    // Cleared on the way out too, so that a later test with another fixture does not draw from the
    // kinds of the tables written here.
    BuffCfgUtil::ResetTypeTable();
    PveBuffCfgUtil::ResetTypeTable();
    cfgtest::CfgTest::TearDown();
  }
  // Replaces the named tables (plain JSON) and loads every table.
  void Load(const std::map<std::string, std::string>& tables) {
    // Tables the map does not name keep their shipped content, so Load({}) gives the plain shipped
    // configuration.
    std::string root = cfgtest::CopyOfShippedRoot("buff-offer");
    for (const auto& [name, json] : tables)
      cfgtest::WriteFile(cfgtest::fs::path(root) / "Cfgs" / (name + ".bytes"), cfgtest::Scrambled(json));
    // The root has to change before the load, or the tables just written would not be the ones
    // read.
    eng::Resources::SetRoot(root);
    CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
  }
};

// The description goes into the JSON unescaped, so it must hold no quote or backslash.
std::string Row(int id, int type, int v, int v2 = 0, const std::string& desc = "d") {
  return R"({"Id":)" + std::to_string(id) + R"(,"Name":"n","Desc":")" + desc + R"(","BType":)" + std::to_string(type) +
         R"(,"BIntValue":)" + std::to_string(v) + R"(,"BIntValue2":)" + std::to_string(v2) + "}";
}

std::string Table(const std::vector<std::string>& rows) {
  std::string s = R"({"_entryList":[)";
  // The comma goes before every row but the first, which leaves none trailing; no rows at all give
  // an empty list.
  for (size_t i = 0; i < rows.size(); ++i) s += (i ? "," : "") + rows[i];
  return s + "]}";
}

// Eight kinds; AddAtk has five rows, AddMoveSpeed one.
std::string EightKinds() {
  std::vector<std::string> rows;
  for (int i = 0; i < 5; ++i) rows.push_back(Row(100 + i, 1, 10 + i, 0, "攻击力"));
  rows.push_back(Row(200, 2, 1500, 0, "移动速度"));
  // Two rows each, with ids such as 300 and 301, bring the table to 5 + 1 + 12 = 18 rows. A draw
  // over rows instead of kinds would favour AddAtk five to one over AddMoveSpeed, which the
  // frequency test would show.
  for (int t = 3; t <= 8; ++t)
    for (int i = 0; i < 2; ++i) rows.push_back(Row(t * 100 + i, t, 500, 7000 + t, "k"));
  return Table(rows);
}

// The V1 and V2 columns differ on purpose: a value of 500 scaled by V1 gives 1000, while the wrong
// column would give 4500.
std::string FactorRow(int id, int atk) {
  return R"({"Id":)" + std::to_string(id) + R"(,"AddAtk":)" + std::to_string(atk) +
         R"(,"AddMoveSpeed":1,"AddMaxHp":1,"HealHp":1,"AddAttackSpeed":1,"GotCoin":1,"SuckBloodV1":2,"SuckBloodV2":9,"CritV1":2,"CritV2":9})";
}

TEST_F(BuffOfferTest, OffersHoldThreeKindsEachKindEquallyLikelyWhateverItsRowCount) {
  Load({{"BuffCfg", EightKinds()}, {"BuffFactorCfg", Table({FactorRow(0, 1)})}});
  // A fixed seed makes the counts the same on every run.
  eng::Random::Seed(7);
  std::map<BuffType, int> seen;
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) {
    auto offer = BuffCfgUtil::GetRandomBuffItem(1);
    ASSERT_EQ(offer.size(), 3u);
    std::set<BuffType> kinds;
    for (const auto& e : offer) {
      kinds.insert(e.BType);
      ++seen[e.BType];
    }
    EXPECT_EQ(kinds.size(), 3u);
  }
  ASSERT_EQ(seen.size(), 8u);
  // Each offer fills three places out of eight kinds, so the limits below are 1350 and 1650. The
  // standard deviation of a count is about 31, which puts the limits nearly five deviations away.
  const double expected = draws * 3.0 / 8.0;  // 1500
  for (const auto& [kind, n] : seen) {
    EXPECT_GT(n, expected * 0.9) << static_cast<int>(kind);
    EXPECT_LT(n, expected * 1.1) << static_cast<int>(kind);
  }
}

TEST_F(BuffOfferTest, CopiesAreScaledByTheWavesOwnFactorRow) {
  // Wave 5 reads factor row 4 (AddAtk 3); chapter 101 level 3 reads row 101002.
  Load({{"BuffCfg", Table({Row(1, 1, 10, 4, "攻击力"), Row(2, 7, 500, 300, "吸血"), Row(3, 8, 500, 5000, "暴击")})},
        {"BuffFactorCfg", Table({FactorRow(4, 3)})},
        {"PveBuffFactorCfg", Table({FactorRow(101002, 5)})}});
  // The table holds exactly three kinds, so the offer must contain them all and only their order
  // is left to chance; no seed is needed.
  auto offer = BuffCfgUtil::GetRandomBuffItem(5);
  ASSERT_EQ(offer.size(), 3u);
  for (const auto& e : offer) {
    // The row has the name "n", but the offered copy comes without one.
    EXPECT_TRUE(e.Name.empty());
    if (e.BType == BuffType::AddAtk) {
      EXPECT_EQ(e.Id, 1);
      // 10 x 3 = 30, while the second value keeps its 4. The confirmation text then applies its
      // own multiplier of 2 to the scaled value, hence 60.
      EXPECT_EQ(e.BIntValue, 30);
      EXPECT_EQ(e.BIntValue2, 4);
      EXPECT_EQ(e.Desc, "攻击力");
      EXPECT_EQ(BuffTextUtil::OfferText(e, 0), "+30\n攻击力");
      EXPECT_EQ(BuffTextUtil::ConfirmText(e, 2, 0), "攻击力+60");
    } else {
      // Life steal and crit scale by their first column; the second value stays.
      EXPECT_EQ(e.BIntValue, 1000);
      EXPECT_EQ(e.BIntValue2, e.BType == BuffType::Crit ? 5000 : 300);
    }
  }
  // The row key is chapter x 1000 + level - 1, here 101 x 1000 + 2, and its AddAtk of 5 turns 10
  // into 50.
  auto pve = PveBuffCfgUtil::GetRandomBuffItem(101, 3);
  ASSERT_EQ(pve.size(), 3u);
  for (const auto& e : pve) {
    if (e.BType == BuffType::AddAtk) {
      EXPECT_EQ(e.BIntValue, 50);
    }
  }
}

TEST_F(BuffOfferTest, NoOfferWithoutAFactorRowOrWithTooFewKinds) {
  // Three rows but only two kinds, so counting rows would wrongly find enough for an offer.
  Load({{"BuffCfg", Table({Row(1, 1, 10), Row(2, 1, 20), Row(3, 2, 30)})},
        {"BuffFactorCfg", Table({FactorRow(0, 1)})},
        {"PveBuffFactorCfg", Table({FactorRow(101000, 1)})}});
  // Wave 2 asks for factor row 1, and the two chapter calls for rows 101001 and 102000; none of
  // them is in the tables.
  EXPECT_TRUE(BuffCfgUtil::GetRandomBuffItem(2).empty());
  EXPECT_TRUE(PveBuffCfgUtil::GetRandomBuffItem(101, 2).empty());
  EXPECT_TRUE(PveBuffCfgUtil::GetRandomBuffItem(102, 1).empty());
  // Capturing starts only here, so the count covers just the next two calls. Both find their
  // factor row and stop at the number of kinds, one message from each utility.
  eng::LogCapture log;
  EXPECT_TRUE(BuffCfgUtil::GetRandomBuffItem(1).empty());
  EXPECT_TRUE(PveBuffCfgUtil::GetRandomBuffItem(101, 1).empty());
  EXPECT_EQ(log.Count("Buff offer needs three kinds"), 2);
}

TEST_F(BuffOfferTest, ShippedTablesOfferEveryWaveOfTheFirstChapterAndTheirIconsExist) {
  Load({});
  // The tables are already in memory, so the root can move to the assets without changing the
  // offers.
  eng::Resources::SetRoot(dbtest::AssetsDir());  // the icons
  for (int level = 1; level <= 5; ++level) {
    auto offer = PveBuffCfgUtil::GetRandomBuffItem(101, level);
    ASSERT_EQ(offer.size(), 3u) << level;
    for (const auto& e : offer) {
      std::string icon = BuffTextUtil::IconPath(e.BType);
      EXPECT_EQ(icon, "BuffIcons/" + BuffTextUtil::TypeName(e.BType));
      EXPECT_NE(eng::Sprite::Load(icon), nullptr) << icon;
    }
  }
  // The random offers above may miss a kind; this loop covers all eight.
  for (int t = 1; t <= 8; ++t)
    EXPECT_NE(eng::Sprite::Load(BuffTextUtil::IconPath(static_cast<BuffType>(t))), nullptr) << t;
  EXPECT_EQ(BuffTextUtil::IconPath(BuffType::Cnt), "");
}

// A chapter controller with nothing but a player.
class TestMode : public ModeController {
 public:
  ActorRoot* Player = nullptr;
  // GetRandomBuffItem is given no player, so the caps have to reach it through the published
  // controller and its Master.
  void Awake() override { Publish(ModeKind::Chapter); }
  ActorRoot* Master() const override { return Player; }
  bool IsLevelRunning() const override { return true; }
};

TEST_F(BuffOfferTest, APlayerAtTheCapsIsNotOfferedThatKindForAsLongAsItStaysThere) {
  Load({{"BuffCfg", EightKinds()}, {"PveBuffFactorCfg", Table({FactorRow(101000, 1)})}});
  auto* mode = eng::GameObject::Create("Mode")->AddComponent<TestMode>();
  mode->Player = eng::GameObject::Create("Player")->AddComponent<ActorRoot>();
  // The caps are inclusive: 5000 and 7000 are still offered, 5001 and 7001 are not. The last case
  // drops back to 0 after 9000 to show that a withheld kind returns and was not removed for good.
  struct {
    int SuckBloodV1, CritV1;
    bool SuckBloodOffered, CritOffered;
  } cases[] = {{5000, 7000, true, true}, {5001, 7000, false, true}, {5000, 7001, true, false},
               {9000, 9000, false, false}, {0, 0, true, true}};
  eng::Random::Seed(3);
  for (const auto& c : cases) {
    mode->Player->SuckBloodV1 = c.SuckBloodV1;
    mode->Player->CritV1 = c.CritV1;
    std::set<BuffType> seen;
    // One offer misses a given kind with a chance of 5 in 8 when all eight are open, so 200 misses
    // in a row are practically impossible and absence means the kind was withheld.
    for (int i = 0; i < 200; ++i)
      for (const auto& e : PveBuffCfgUtil::GetRandomBuffItem(101, 1)) seen.insert(e.BType);
    EXPECT_EQ(seen.count(BuffType::SuckBlood) == 1, c.SuckBloodOffered) << c.SuckBloodV1;
    EXPECT_EQ(seen.count(BuffType::Crit) == 1, c.CritOffered) << c.CritV1;
    // Each withheld kind takes one off: with both at 9000 it is 8 - 1 - 1 = 6, so the other kinds
    // must all still appear.
    EXPECT_EQ(seen.size(), 8u - !c.SuckBloodOffered - !c.CritOffered);
  }
}

struct TextCase {
  BuffType Type;
  int Value;
  int MaxHp;
  int Mult;
  const char* Offer;
  const char* Confirm;
};

TEST(BuffTextTest, OfferAndConfirmationTexts) {
  // The order of the steps shows in the numbers. Speed is multiplied before it is cut to whole
  // units: 1550 offers 15 but confirms 3100 / 100 = 31, not 30. A heal is rounded first: 3750 of 4
  // HP is 1.5, becomes 2 and confirms as 4, where multiplying first would give 3.
  const TextCase cases[] = {
      {BuffType::AddAtk, 30, 0, 2, "+30\nD", "D+60"},
      {BuffType::AddMaxHp, 50, 0, 1, "+50\nD", "D+50"},
      {BuffType::GotCoin, 35, 0, 2, "+35\nD", "D+70"},
      {BuffType::AddMoveSpeed, 1550, 0, 2, "+15\nD", "D+31"},
      {BuffType::AddAttackSpeed, 1200, 0, 1, "+12\nD", "D+12"},
      {BuffType::HealHp, 2500, 400, 2, "+100 \nD", "D+200"},
      {BuffType::HealHp, 1250, 4, 1, "+0 \nD", "D+0"},  // 0.5 rounds to even
      {BuffType::HealHp, 3750, 4, 2, "+2 \nD", "D+4"},  // 1.5 rounds to even
      {BuffType::Crit, 500, 0, 2, "+5.0%\nD", "+10.0% \nD"},
      {BuffType::SuckBlood, 1255, 0, 1, "+12.6%\nD", "+12.6% \nD"},
      {BuffType::SuckBlood, 5, 0, 1, "+0.1%\nD", "+0.1% \nD"},
  };
  for (const auto& c : cases) {
    BuffCfgEntry e;
    e.BType = c.Type;
    e.BIntValue = c.Value;
    e.Desc = "D";
    // OfferText works the heal out from the maximum HP, while ConfirmText takes the amount already
    // rounded. The other kinds have no trace of it in their expected texts.
    int heal = BuffTextUtil::HealAmount(c.Value, c.MaxHp);
    EXPECT_EQ(BuffTextUtil::OfferText(e, c.MaxHp), c.Offer) << static_cast<int>(c.Type) << " " << c.Value;
    EXPECT_EQ(BuffTextUtil::ConfirmText(e, c.Mult, heal), c.Confirm) << static_cast<int>(c.Type) << " " << c.Value;
  }
}

}  // namespace
