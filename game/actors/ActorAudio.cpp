/*
 * Plays an actor's sounds by handing its source and a resource name to the audio service. Awake
 * links this component with the ActorRoot beside it, and each play call then gets its source
 * through PrioritisedSource. Without a source or a service a play call does nothing.
 */
#include "game/actors/ActorAudio.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/actors/ActorRoot.h"
#include "game/ui/AudioService.h"

namespace game {

DB_REGISTER_COMPONENT(ActorAudio);

void ActorAudio::Reflect(eng::TypeInfo& t) { t.Field("Source", &ActorAudio::Source); }

void ActorAudio::Awake() {
  // A source that is already set wins over one found on the object.
  if (!Source) Source = eng::Ref<eng::AudioSource>(GetComponent<eng::AudioSource>());
  if (auto* owner = GetComponent<ActorRoot>()) {
    Owner = eng::Ref<ActorRoot>(owner);
    owner->AudioCtr = eng::Ref<ActorAudio>(this);
  }
}

int ActorAudio::SoundPriority(ActorType type) {
  switch (type) {
    case ActorType::Master: return eng::AudioPriority::Highest;
    case ActorType::Boss: return 16;  // its wind-up is the player's cue to step away
    default: return eng::AudioPriority::Default;
  }
}

eng::AudioSource* ActorAudio::PrioritisedSource() {
  eng::AudioSource* s = Source.Get();
  if (s) {
    const ActorRoot* owner = Owner.Get();
    // Worked out at each play, so a change of AType after Awake still counts; without an owner,
    // None gives the default priority.
    s->Priority = SoundPriority(owner ? owner->AType : ActorType::None);
  }
  return s;
}

void ActorAudio::PlayOneShotAudio(const std::string& resName, int priority) {
  if (auto* s = PrioritisedSource())
    if (auto* a = AudioService::Instance()) a->PlayByAudioCtrOneShort(s, resName, priority);
}

void ActorAudio::PlayOneAudio(const std::string& resName) {
  if (auto* s = PrioritisedSource())
    if (auto* a = AudioService::Instance()) a->PlayByAudioCtr(s, resName);
}

void ActorAudio::PlayLoopAudio(const std::string& resName) {
  if (auto* s = PrioritisedSource())
    if (auto* a = AudioService::Instance()) a->PlayByAudioCtrLoop(s, resName);
}

// Works on the source directly, so it needs no audio service.
void ActorAudio::Stop() {
  if (auto* s = Source.Get()) {
    s->Stop();
    s->SetClip(nullptr);
  }
}

}  // namespace game
