/*
 * Plays clips by name through three kinds of source: the fixed music and interface sources,
 * sources that actors pass in, and a pool for sounds in the world. Effect clips go through
 * GetClip, which caches them by name, while music is loaded anew on each request by name. A pooled
 * source leaves _dynSourceList while it plays and comes back through a delayed call. The two
 * volumes are read from the prefs in OnCreate and written back by the setters and OnDestroy.
 */
#include "game/ui/AudioService.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/ui/UIButton.h"

namespace game {
namespace {

// A stored volume that is not a number in [0, 1] (a damaged store) falls
// back to the default instead of reaching the mixer.
float StoredVolume(const char* key, float def) {
  // A finite value outside the range is clamped, so a stored 1.7 gives 1; only NaN or infinity
  // gives def.
  float v = eng::Prefs::GetFloat(key, def);
  return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : def;
}

// For volumes set at run time: NaN or infinity becomes silence here, not the default.
float Sane(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }

}  // namespace

DB_REGISTER_COMPONENT(AudioService);

void AudioService::Reflect(eng::TypeInfo& t) {
  t.Field("MusicSource", &AudioService::MusicSource)
      .Field("UISource", &AudioService::UISource)
      .Field("DynSourceList", &AudioService::DynSourceList);
}

void AudioService::OnCreate() {
  RootTf = GetTransform();
  _cachedClipDic.clear();
  MusicVolume = StoredVolume(MusicVolumeKey, DefaultMusicVolume);
  SFXVolume = StoredVolume(SFXVolumeKey, DefaultSFXVolume);
  // The music and the buttons never lose their channel to a crowd's noise.
  if (auto* m = MusicSource.Get()) {
    m->SetVolume(MusicVolume);
    m->Priority = eng::AudioPriority::Highest;
  }
  if (auto* u = UISource.Get()) {
    u->SetVolume(SFXVolume);
    u->Priority = 32;
  }
  // The handler is static and can outlive this service, so it holds a Ref and checks it on each
  // call.
  eng::Ref<AudioService> self(this);
  UIButton::PlayAudioHandler = [self](const std::string& name) {
    if (auto* a = self.Get()) a->PlayUIAudio(name);
  };
  // The free list is a copy. DynSourceList keeps the whole set, so SetSFXVolume also reaches
  // sources that are busy.
  _dynSourceList.clear();
  for (auto& s : DynSourceList)
    if (s) _dynSourceList.push_back(s);
  Listener = GetComponent<eng::AudioListener>();
}

void AudioService::OnDestroy() {
  eng::Prefs::SetFloat(MusicVolumeKey, MusicVolume);
  eng::Prefs::SetFloat(SFXVolumeKey, SFXVolume);
  eng::Prefs::Save();
}

void AudioService::PlayBgMusic(const eng::AudioClipPtr& clip) {
  auto* m = MusicSource.Get();
  // A clip that failed to load leaves the current music playing.
  if (!clip || !m) return;
  m->SetClip(clip);
  m->Loop = true;
  m->Play();
}

void AudioService::PlayBgMusic(const std::string& name) { PlayBgMusic(eng::Resources::Load<eng::AudioClip>("Musics/" + name)); }

void AudioService::PauseBgMusic(bool pause) {
  auto* m = MusicSource.Get();
  if (!m) return;
  // Resuming has three cases: paused music goes on, stopped music is started, and music already
  // playing is left alone.
  if (pause) m->Pause();
  else if (m->IsPaused()) m->UnPause();
  else if (!m->IsPlaying()) m->Play();
}

void AudioService::PlayUIAudio(const std::string& name) {
  auto clip = GetClip(name);
  if (!clip) return;
  PlaySound(clip);
}

void AudioService::PlaySound(const eng::AudioClipPtr& clip) {
  if (auto* u = UISource.Get(); u && clip) u->PlayOneShot(clip);
}

void AudioService::PlayOnActor(eng::AudioSource* source, const std::string& name, bool loop) {
  // At volume zero this returns before the clip is looked up, so nothing is loaded or started.
  if (!source || SFXVolume <= 0) return;
  auto clip = GetClip(name);
  if (!clip) return;
  // Set on every play, because SetSFXVolume does not reach the actors' own sources.
  source->SetVolume(SFXVolume);
  source->SetClip(clip);
  source->Loop = loop;
  source->Play();
}

void AudioService::PlayByAudioCtrOneShort(eng::AudioSource* source, const std::string& name, int priority) {
  if (!source || SFXVolume <= 0) return;
  auto clip = GetClip(name);
  if (!clip) return;
  source->SetVolume(SFXVolume);
  source->PlayOneShot(clip, 1, priority);
}

void AudioService::PlayByAudioCtr(eng::AudioSource* source, const std::string& name) { PlayOnActor(source, name, false); }
void AudioService::PlayByAudioCtrLoop(eng::AudioSource* source, const std::string& name) { PlayOnActor(source, name, true); }

void AudioService::PlayOneAudoiByPosition(const std::string& name, eng::Vec3 position) {
  auto clip = GetClip(name);
  if (!clip) return;
  eng::AudioSource* src = nullptr;
  // Sources are taken from the front and returned at the back, so they take turns. References
  // whose source is gone are skipped until a live one turns up.
  while (!_dynSourceList.empty() && !src) {
    src = _dynSourceList.front().Get();
    _dynSourceList.erase(_dynSourceList.begin());  // a destroyed source leaves the pool for good
  }
  if (!src) return;  // every pooled source is busy: the sound is dropped
  src->GetTransform()->SetPosition(position);
  src->SetClip(clip);
  src->SetVolume(SFXVolume);
  src->Loop = false;
  src->Play();
  eng::Ref<AudioService> self(this);
  eng::Ref<eng::AudioSource> back(src);
  // The source counts as busy for the clip's length. Both references are checked again when the
  // call fires, since the service or the source may be gone by then.
  DelayCallUtil::DelayCall(
      clip->Length(),
      [self, back] {
        auto* svc = self.Get();
        auto* s = back.Get();
        if (!svc || !s) return;
        svc->_dynSourceList.push_back(back);
        s->SetClip(nullptr);
      },
      true);
}

eng::AudioClipPtr AudioService::GetClip(const std::string& name) {
  if (auto it = _cachedClipDic.find(name); it != _cachedClipDic.end()) return it->second;
  auto clip = eng::Resources::Load<eng::AudioClip>("Audios/" + name);
  // A failed load is not cached, so the next request for that name tries again.
  if (clip) _cachedClipDic[name] = clip;
  return clip;
}

// A setting the player changed is written at once (a write survives a kill);
// waiting for the service's end lost it whenever the game was killed.
void AudioService::SetMusicVolume(float volume) {
  MusicVolume = Sane(volume);
  if (auto* m = MusicSource.Get()) m->SetVolume(MusicVolume);
  eng::Prefs::SetFloat(MusicVolumeKey, MusicVolume);
}

void AudioService::SetSFXVolume(float volume) {
  SFXVolume = Sane(volume);
  if (auto* u = UISource.Get()) u->SetVolume(SFXVolume);
  // Walks the full set rather than the free list, so positioned sounds already playing change too.
  for (auto& s : DynSourceList)
    if (auto* d = s.Get()) d->SetVolume(SFXVolume);
  eng::Prefs::SetFloat(SFXVolumeKey, SFXVolume);
}

// Muting acts on the listener's static volume and leaves both stored volumes untouched. Calls are
// not counted: one ExitMute undoes any number of EnterMute calls.
void AudioService::EnterMute() { eng::AudioListener::SetVolume(0); }
void AudioService::ExitMute() { eng::AudioListener::SetVolume(1); }

}  // namespace game
