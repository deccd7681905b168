/*
 * Shows music, sound and vibration as switches and writes each change straight to AudioService or
 * NativeMgr. The volumes are reduced to on or off: anything above 0 reads as on, and switching on
 * sets a fixed volume. The audio service is looked up again at each change, so the handlers hold
 * no pointer to it.
 */
#include "game/home/UISettingWnd.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Toggle.h"
#include "game/platform/NativeMgr.h"
#include "game/ui/AudioService.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIService.h"

namespace game {

DB_REGISTER_COMPONENT(UISettingWnd);

void UISettingWnd::Reflect(eng::TypeInfo& t) {
  t.Field("CloseBtn", &UISettingWnd::CloseBtn)
      .Field("MusicToggle", &UISettingWnd::MusicToggle)
      .Field("AudioToggle", &UISettingWnd::AudioToggle)
      .Field("VibrationToggle", &UISettingWnd::VibrationToggle)
      .Field("FollowBtn", &UISettingWnd::FollowBtn);
}

void UISettingWnd::OnShow() {
  if (UIButton* b = CloseBtn.Get()) Hook(b->OnClickEvent, [] {
      if (UIService* ui = UIService::Instance()) ui->BackDefault();
    });
  AudioService* audio = AudioService::Instance();
  // Set before the handlers are hooked, so opening changes nothing.
  if (eng::Toggle* t = MusicToggle.Get()) t->SetIsOn(audio && audio->MusicVolume > 0, false);
  // Without an audio service the switch shows off.
  if (eng::Toggle* t = AudioToggle.Get()) t->SetIsOn(audio && audio->SFXVolume > 0, false);
  if (eng::Toggle* t = VibrationToggle.Get()) t->SetIsOn(NativeMgr::S_VibrateOpenFlag == 1, false);
  if (eng::Toggle* t = MusicToggle.Get()) Hook(t->OnValueChanged, [](bool on) {
      if (AudioService* a = AudioService::Instance()) a->SetMusicVolume(on ? C_MusicOnVolume : 0);
    });
  // A volume of 0.3 shows as on; switching off sets 0, and switching on again sets 1, not 0.3.
  if (eng::Toggle* t = AudioToggle.Get()) Hook(t->OnValueChanged, [](bool on) {
      if (AudioService* a = AudioService::Instance()) a->SetSFXVolume(on ? C_SFXOnVolume : 0);
    });
  if (eng::Toggle* t = VibrationToggle.Get())
    Hook(t->OnValueChanged, [](bool on) { NativeMgr::S_VibrateOpenFlag = on ? 1 : 0; });
}

}  // namespace game
