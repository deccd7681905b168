#pragma once
// Where boot goes: straight into chapter 101 on a first launch (no battle
// ever left for home or revived, and no chapter run to resume), else home.
namespace game {

constexpr int C_FirstChapterId = 101;

bool ShouldStartFirstChapter(int battledCnt, bool hasChapterRunCache);
// The same decision over the loaded DataMgr and PveData.
bool ShouldStartFirstChapter();

}  // namespace game
