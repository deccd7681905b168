/*
 * Keeps the vibration and shake switches in static fields backed by Prefs, and vibrates the phone
 * on request. The stored values are loaded when the component is created; before that both fields
 * read as on. The setters update field and store together.
 */
#include "game/platform/NativeMgr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Haptics.h"
#include "engine/storage/Prefs.h"

namespace game {

NativeMgr* NativeMgr::Instance() {
  if (NativeMgr* n = Current()) return n;
  eng::GameObject* go = eng::GameObject::Create("NativeMgr");
  eng::World::DontDestroyOnLoad(go);
  return go->AddComponent<NativeMgr>();
}

void NativeMgr::OnCreate() {
  S_VibrateOpenFlag = eng::Prefs::GetInt(C_VibrateKey, 1);
  S_ShakeOpenFlag = eng::Prefs::GetInt(C_ShakeKey, 1);
}

void NativeMgr::DoVibrate() {
  // Any value other than exactly 1 counts as off.
  if (S_VibrateOpenFlag == 1) eng::Haptics::Vibrate(C_VibrateMs);
}

void NativeMgr::SetVibrateFlag(int flag) {
  S_VibrateOpenFlag = flag;
  eng::Prefs::SetInt(C_VibrateKey, flag);
  eng::Log::Info(flag == 1 ? "开启震动" : "关闭震动");
}

void NativeMgr::SetShakeFlag(int flag) {
  S_ShakeOpenFlag = flag;
  eng::Prefs::SetInt(C_ShakeKey, flag);
}

}  // namespace game
