#pragma once
// The game's sound: background music, interface sounds, sounds on actors' own
// sources and short sounds at a world position from a small pool, with the
// two stored volumes (music, effects). One instance for the whole run, made
// on first use from the template "Fixed/AudioService" and kept across scenes.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Reflection.h"
#include "game/foundation/SceneInstance.h"

namespace game {

class AudioService : public KeptInstance<AudioService> {
 public:
  static constexpr const char* MusicVolumeKey = "MusicVolume";
  static constexpr const char* SFXVolumeKey = "SFXVolume";
  static constexpr float DefaultMusicVolume = 0.5f;
  static constexpr float DefaultSFXVolume = 1.0f;
  static constexpr const char* C_TemplatePath = "Fixed/AudioService";

  eng::Transform* RootTf = nullptr;
  float MusicVolume = DefaultMusicVolume;
  float SFXVolume = DefaultSFXVolume;
  eng::Ref<eng::AudioSource> MusicSource;
  eng::Ref<eng::AudioSource> UISource;
  std::vector<eng::Ref<eng::AudioSource>> DynSourceList;
  eng::Ref<eng::AudioListener> Listener;

  static void Reflect(eng::TypeInfo& t);

  void PlayBgMusic(const eng::AudioClipPtr& clip);
  void PlayBgMusic(const std::string& name);
  void PauseBgMusic(bool pause);
  void PlayUIAudio(const std::string& name);
  void PlaySound(const eng::AudioClipPtr& clip);
  // priority < 0: the source's own.
  void PlayByAudioCtrOneShort(eng::AudioSource* source, const std::string& name, int priority = -1);
  void PlayByAudioCtr(eng::AudioSource* source, const std::string& name);
  void PlayByAudioCtrLoop(eng::AudioSource* source, const std::string& name);
  void PlayOneAudoiByPosition(const std::string& name, eng::Vec3 position);
  eng::AudioClipPtr GetClip(const std::string& name);
  void SetMusicVolume(float volume);
  void SetSFXVolume(float volume);
  void EnterMute();
  void ExitMute();

  // Pooled sources free for positioned sounds.
  int FreeDynSourceCount() const { return static_cast<int>(_dynSourceList.size()); }
  bool IsClipCached(const std::string& name) const { return _cachedClipDic.count(name) > 0; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void PlayOnActor(eng::AudioSource* source, const std::string& name, bool loop);

  std::map<std::string, eng::AudioClipPtr> _cachedClipDic;
  std::vector<eng::Ref<eng::AudioSource>> _dynSourceList;
};

}  // namespace game
