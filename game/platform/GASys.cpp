/*
 * Builds the attribute list for each gameplay event and sends it through SdkMgr. Level and weapon
 * come from the running chapter when S_ChapterSource supplies one, and otherwise from fixed text
 * or the saved profile. The chapter is asked anew at each call, so an event describes the moment
 * it is sent.
 */
#include "game/platform/GASys.h"

#include "engine/storage/Prefs.h"
#include "game/config/BuffCfgEntry.h"
#include "game/config/CfgMgr.h"
#include "game/config/WeaponCfgEntry.h"
#include "game/persistence/DataMgr.h"
#include "game/platform/SdkMgr.h"

namespace game {
namespace {

// Splits a combined number without padding: 3012 gives "3_12" and 1005 gives "1_5".
std::string Joined(int n) { return std::to_string(n / 1000) + "_" + std::to_string(n % 1000); }

std::optional<GASys::ChapterView> Chapter() {
  // Calling an empty std::function would throw, so an uninstalled source counts as no chapter.
  return GASys::S_ChapterSource ? GASys::S_ChapterSource() : std::nullopt;
}

}  // namespace

std::string GASys::LevelText() {
  auto c = Chapter();
  return c ? Joined(c->LevelNumber) : "0_0";
}

int GASys::WeaponInUse() {
  auto c = Chapter();
  return c ? c->WeaponId : DataMgr::Instance()->UsingWeaponId();
}

std::string GASys::WeaponName(int weaponId) {
  const WeaponCfgEntry* w = CfgMgr::Instance()->GetEntry<WeaponCfgEntry>(weaponId);
  // An id without a config entry gives an empty name; the event is still sent.
  return w ? w->Name : "";
}

void GASys::Send(const std::string& name, GAAttrs attrs) { SdkMgr::Instance()->GAEvent(name, attrs); }

GAAttrs GASys::PlayerAttrs() {
  // Read once, so the weapon name and weapon level below describe the same weapon.
  int weapon = WeaponInUse();
  return {{"Level", LevelText()},
          {"PlayerLv", std::to_string(DataMgr::Instance()->UsingActorLevel())},
          {"Weapon", WeaponName(weapon)},
          {"WeaponLv", std::to_string(DataMgr::Instance()->GetWeaponLv(weapon))}};
}

void GASys::GameOver() { Send("GameOver", PlayerAttrs()); }
void GASys::Relive() { Send("Relive", PlayerAttrs()); }

void GASys::MultCoin(int coinCnt) { Send("MultCoin", {{"CoinCnt", std::to_string(coinCnt)}, {"Level", LevelText()}}); }

void GASys::MultBuff(int buffId) {
  const BuffCfgEntry* b = CfgMgr::Instance()->GetEntry<BuffCfgEntry>(buffId);
  Send("MultBuff", {{"Name", b ? b->Desc : ""}, {"Level", LevelText()}});
}

// Call this before the switch takes effect: the old weapon is whatever WeaponInUse reports now.
void GASys::SwitchWeapon(int newWeaponId) {
  Send("SwitchWeapon",
       {{"OldWeapon", WeaponName(WeaponInUse())}, {"NewWeapon", WeaponName(newWeaponId)}, {"Level", LevelText()}});
}

void GASys::TryWeapon(int weaponId) { Send("TryWeapon", {{"Weapon", WeaponName(weaponId)}}); }

void GASys::GetRescueTask(int pveLevelId) { Send("GetRescueTask", {{"PveLevel", std::to_string(pveLevelId)}}); }

void GASys::CompleteRescueTask(int pveLevelId, bool isMult) {
  Send("CompleteRescueTask", {{"PveLevel", std::to_string(pveLevelId)}, {"IsMult", isMult ? "True" : "False"}});
}

void GASys::TryRefreshNewRecord(int n) {
  // The same split as in Joined: 2003 is chapter 2, wave 3.
  int chapter = n / 1000, wave = n % 1000;
  if (chapter <= eng::Prefs::GetInt(C_ChapterRecordKey, 0) && wave <= eng::Prefs::GetInt(C_WaveRecordKey, 0)) return;
  eng::Prefs::SetInt(C_ChapterRecordKey, chapter);
  eng::Prefs::SetInt(C_WaveRecordKey, wave);
  Send("NewRecord", {{"Level", Joined(n)}});
}

}  // namespace game
