#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/storage/Prefs.h"
#include "engine/core/Transform.h"
#include "game/actors/ActorRoot.h"
#include "game/modes/chapter/PveLogic.h"
#include "game/modes/chapter/RecommendedWeapon.h"
#include "game/modes/chapter/UIPveWeaponWnd.h"
#include "game/modes/common/UIWeaponItem.h"
#include "HomeTestEnv.h"

namespace {

using namespace game;

class PveWeaponWndTest : public hometest::HomeTest {
 protected:
  // The window shown again; a run, when given, handed over first as the
  // scene does.
  UIPveWeaponWnd* Open(PveLogic* run = nullptr) {
    if (!_wnd) {
      eng::GameObject* go = eng::Resources::Instantiate("PveUI/UIPveWeaponWnd");
      _wnd = go ? go->GetComponent<UIPveWeaponWnd>() : nullptr;
    }
    if (!_wnd) return nullptr;
    if (run) _wnd->Run = eng::Ref<PveLogic>(run);
    _wnd->GetGameObject()->SetActive(false);
    _wnd->GetGameObject()->SetActive(true);
    _wnd->OverHander = [this](int w) { _answers.push_back(w); };
    dbtest::StepFrames(1);
    return _wnd;
  }
  std::string LookOf(int wId) const {
    UIWeaponItem* i = _wnd->ItemOf(wId);
    if (!i) return "<none>";
    if (On(i->UsingFlag)) return "using";
    if (On(i->UseBtn)) return "use";
    if (On(i->TryBtn)) return "try";
    return "?";
  }
  UIPveWeaponWnd* _wnd = nullptr;
  std::vector<int> _answers;
};

TEST_F(PveWeaponWndTest, OwnedWeaponsAreTakenAtOnceAndOthersAfterAnAdThatStaysPaidForTheRun) {
  Data().UnlockWeapon(201);
  Pve().RecordMaster(100, 101, 1, 1, 101);  // a run in the cache
  AdReady();
  UIPveWeaponWnd* w = Open();
  ASSERT_TRUE(w);
  EXPECT_EQ(LookOf(101), "using");
  EXPECT_EQ(LookOf(201), "use");
  EXPECT_EQ(LookOf(301), "try");
  EXPECT_EQ(w->ItemOf(701), nullptr);
  Tap(w->ItemOf(201)->UseBtn.Get());
  EXPECT_EQ(_answers, (std::vector<int>{201}));
  Tap(w->ItemOf(201)->UseBtn.Get());  // answered already: the callback is gone
  EXPECT_EQ(_answers.size(), 1u);

  // 301 after a watched ad: answered, remembered for the run, counted.
  _answers.clear();
  Events.clear();
  Open();
  Tap(w->ItemOf(301)->TryBtn.Get());
  StepSeconds(2.0f);
  EXPECT_EQ(_answers, (std::vector<int>{301}));
  EXPECT_TRUE(Pve().CheckTryWeaponIdAdFlag(301));
  EXPECT_TRUE(RecommendedWeapon::HasSwitchedWeaponInBattle());
  EXPECT_EQ(CountEvents("SwitchWeapon"), 1);
  // Back to the fist and open again: 301 is free now.
  _answers.clear();
  Open();
  EXPECT_EQ(LookOf(301), "use");
  Tap(w->ItemOf(301)->UseBtn.Get());
  EXPECT_EQ(_answers, (std::vector<int>{301}));
  EXPECT_FALSE(Data().CheckIsOwnWeapon(301));  // lent for the run only
}

TEST_F(PveWeaponWndTest, AnAdNotWatchedOrTheCloseButtonAnswersNoChange) {
  UseNetwork(eng::AdNetworkMode::CloseEarly);
  AdReady();
  Pve().RecordMaster(100, 101, 1, 1, 101);
  UIPveWeaponWnd* w = Open();
  ASSERT_TRUE(w);
  Tap(w->ItemOf(501)->TryBtn.Get());
  StepSeconds(2.0f);
  EXPECT_EQ(_answers, (std::vector<int>{0}));
  EXPECT_FALSE(Pve().CheckTryWeaponIdAdFlag(501));
  EXPECT_FALSE(RecommendedWeapon::HasSwitchedWeaponInBattle());
  _answers.clear();
  Open();
  Tap(w->CloseBtn.Get());
  EXPECT_EQ(_answers, (std::vector<int>{0}));
}

// Held, the recommended weapon needs no pointer; otherwise the pointer sits
// on its button: the try button, or the use button once it is owned or paid
// for in this run.
TEST_F(PveWeaponWndTest, ThePointerSitsOnTheRecommendedWeaponUntilThePlayerHoldsIt) {
  auto tables = hometest::HomeTables();
  tables["PveLevelCfg"] = R"({"_entryList":[{"Id":101001,"RecommendWeapon":301}]})";
  enum class Got { Nothing, Owned, PaidThisRun };
  const struct {
    const char* Name;
    int Held;
    Got Has;
    const char* Look;  // of the recommended weapon's item; "" for no pointer
  } cases[] = {
      {"held", 301, Got::Nothing, ""},
      {"not got", 101, Got::Nothing, "try"},
      {"owned, not held", 101, Got::Owned, "use"},
      {"paid for this run, not held", 101, Got::PaidThisRun, "use"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    FreshStart();
    dbtest::LoadTables(tables);
    _wnd = nullptr;
    // A chapter run at level 1 of 101 whose player holds the weapon.
    auto* run = eng::GameObject::Create("Run")->AddComponent<PveLogic>();
    auto* player = eng::GameObject::Create("Player")->AddComponent<ActorRoot>();
    run->SetMaster(player);
    if (c.Has == Got::Owned) Data().UnlockWeapon(301);
    if (c.Has == Got::PaidThisRun) Pve().RecordTryWeaponIdAdFlag(301);
    player->CurWeaponId = c.Held;
    UIPveWeaponWnd* w = Open(run);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->MasterCurWId(), c.Held);
    eng::GameObject* guide = w->_guideRecommendWeaponGo.Get();
    ASSERT_TRUE(guide);
    const bool pointer = *c.Look != 0;
    EXPECT_EQ(guide->ActiveInHierarchy(), pointer);
    if (!pointer) continue;
    ASSERT_EQ(LookOf(301), c.Look);
    UIWeaponItem* item = w->ItemOf(301);
    const eng::Vec3 at = (LookOf(301) == "try" ? item->TryBtn : item->UseBtn)->GetTransform()->Position();
    EXPECT_NEAR(glm::distance(guide->GetTransform()->Position(), at), 0, 0.01f);
  }
}

}  // namespace
