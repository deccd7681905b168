// A purchase at home is stored with its price: right after the tap (when a
// kill could come) the stored profile holds both what was bought and the
// coins it cost.
#include <functional>
#include <string>
#include <vector>

#include "game/home/UIActorWnd.h"
#include "game/home/UIWeaponWnd.h"
#include "game/modes/common/UIWeaponItem.h"
#include "HomeTestEnv.h"

namespace {

using namespace game;

class PurchaseSaveTest : public hometest::HomeTest {};

TEST_F(PurchaseSaveTest, TheStoredProfileHoldsWhatWasBoughtWithItsPrice) {
  struct Case {
    const char* What;
    int Coins;
    int State;
    std::function<void(UIService*)> Buy;
    std::vector<std::string> Stored;
  };
  // The coins are the price plus a small rest: 115 - 110 leaves 5, 520 - 500 leaves 20 and 60 - 50
  // leaves 10. A rest above zero shows that just the price was taken and not the whole count lost.
  const Case cases[] = {
      {"weapon level", 115, 3,
       [](UIService* ui) { Tap(ui->GetWnd<UIWeaponWnd>("UIWeaponWnd")->UpLvBtn.Get()); },
       {R"({"WeaponId":101,"IsOwn":true,"Level":2})", R"("OwnCoinCnt":5)"}},
      {"weapon", 520, 3,
       [](UIService* ui) {
         auto* w = ui->GetWnd<UIWeaponWnd>("UIWeaponWnd");
         // The item is tapped first so that BuyBtn acts on weapon 301; the purchase also makes it
         // the weapon in use.
         Tap(w->ItemOf(301)->MainBtn.Get());
         Tap(w->BuyBtn.Get());
       },
       {R"("UsingWeaponId":301)", R"({"WeaponId":301,"IsOwn":true,"Level":1})", R"("OwnCoinCnt":20)"}},
      {"character level", 60, 2,
       [](UIService* ui) { Tap(ui->GetWnd<UIActorWnd>("UIActorWnd")->_lvUpBtn.Get()); },
       {R"("ActorLvId":2)", R"("OwnCoinCnt":10)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    FreshStart();
    Data().ChangeOwnCoin(c.Coins);
    UIService* ui = OpenHomeUI();
    ASSERT_TRUE(ui);
    ui->ShowState(c.State);
    dbtest::StepFrames(1);
    c.Buy(ui);
    // Read with no StepFrames after Buy, so a save put off to a later frame would fail here.
    const std::string stored = eng::Prefs::GetString(DataMgr::C_StorageKey);
    for (const std::string& part : c.Stored) EXPECT_NE(stored.find(part), std::string::npos) << part << " in " << stored;
  }
}

}  // namespace
