/*
 * Offers to resume the stored chapter run or to drop it. OnShow reads the cache, writes the
 * chapter and wave line and hooks both buttons. Going on hands the chapter id to the home scene,
 * while cancelling clears the cache first and then leaves by the route OpenFlag selects.
 */
#include "game/home/UIContinueWnd.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/config/CfgMgr.h"
#include "game/config/PveCfgEntry.h"
#include "game/home/HomeScene.h"
#include "game/persistence/PveCacheStorage.h"
#include "game/persistence/PveData.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIService.h"

namespace game {

DB_REGISTER_COMPONENT(UIContinueWnd);

void UIContinueWnd::Reflect(eng::TypeInfo& t) {
  t.Field("GoOnLevelText", &UIContinueWnd::GoOnLevelText)
      .Field("GoOnBtn", &UIContinueWnd::GoOnBtn)
      .Field("CancelBtn", &UIContinueWnd::CancelBtn)
      .Field("OpenFlag", &UIContinueWnd::OpenFlag);
}

std::string UIContinueWnd::GoOnLevelLine(const std::string& chapterName, int levelId) {
  return chapterName + "\n\n第" + std::to_string(levelId) + "波";
}

void UIContinueWnd::OnShow() {
  const PveCacheStorage* cache = PveData::Instance()->GetCacheStorage();
  // With nothing to resume, the window gives way to the home state before any button is hooked.
  if (!cache) {
    if (UIService* ui = UIService::Instance()) ui->ShowState(HomeScene::C_StateHome);
    return;
  }
  // Copied out so that the click handler holds the id itself and not a pointer into the cache.
  const int pveId = cache->PveId;
  const PveCfgEntry* row = CfgMgr::Instance()->GetEntry<PveCfgEntry>(pveId);
  if (eng::Text* text = GoOnLevelText.Get()) text->SetText(GoOnLevelLine(row ? row->Name : "", cache->CurBattleLevelId));
  if (UIButton* b = GoOnBtn.Get())
    Hook(b->OnClickEvent, [pveId] {
      if (HomeScene* home = HomeScene::Instance()) home->ToPveByContinue(pveId);
    });
  if (UIButton* b = CancelBtn.Get())
    Hook(b->OnClickEvent, [this] {
      PveData::Instance()->CleanCache();
      // Any value but 0 goes back one UI state; 0 enters a chapter through ToPve instead.
      if (OpenFlag != 0) {
        if (UIService* ui = UIService::Instance()) ui->BackDefault();
      } else if (HomeScene* home = HomeScene::Instance()) {
        home->ToPve(0);
      }
    });
}

}  // namespace game
