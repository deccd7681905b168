#pragma once
// One operation per gameplay event: each builds its attributes from the
// game's state, in a fixed order, and sends them through SdkMgr.
#include <functional>
#include <optional>
#include <string>

#include "game/foundation/Singleton.h"
#include "game/platform/GABridge.h"

namespace game {

class GASys : public Singleton<GASys> {
 public:
  static constexpr const char* C_ChapterRecordKey = "GAChapterRecord";
  static constexpr const char* C_WaveRecordKey = "GAWaveRecord";

  // What the running chapter shows analytics: its level number
  // (chapter x 1000 + level) and the player's weapon. The chapter mode
  // installs it; absent outside a chapter.
  struct ChapterView {
    int LevelNumber = 0;
    int WeaponId = 0;
  };
  static inline std::function<std::optional<ChapterView>()> S_ChapterSource;

  static void Init() { Instance(); }
  static void Destroy() { DestroyInstance(); }

  void GameOver();
  void Relive();
  void MultCoin(int coinCnt);
  void MultBuff(int buffId);
  void SwitchWeapon(int newWeaponId);
  void TryWeapon(int weaponId);
  void GetRescueTask(int pveLevelId);
  void CompleteRescueTask(int pveLevelId, bool isMult);
  // Sends "NewRecord" when chapter or wave of n beats the stored record.
  void TryRefreshNewRecord(int n);

  // Attribute values, as the events carry them.
  static std::string LevelText();
  static std::string WeaponName(int weaponId);
  static int WeaponInUse();

 private:
  static void Send(const std::string& name, GAAttrs attrs);
  static GAAttrs PlayerAttrs();
};

}  // namespace game
