/*
 * Ties the actor's sound component to its ActorRoot on Awake, then passes sound names on to the
 * audio service together with this actor's source. The three play calls differ only in which
 * service call they make, and they also do nothing while there is no service.
 */
#include "game/actors/ActorAudio.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/actors/ActorRoot.h"
#include "game/ui/AudioService.h"

namespace game {

DB_REGISTER_COMPONENT(ActorAudio);

void ActorAudio::Reflect(eng::TypeInfo& t) { t.Field("Source", &ActorAudio::Source); }

void ActorAudio::Awake() {
  // A Source that is already set is kept; the object's own AudioSource is only the fallback.
  if (!Source) Source = eng::Ref<eng::AudioSource>(GetComponent<eng::AudioSource>());
  if (auto* owner = GetComponent<ActorRoot>()) {
    Owner = eng::Ref<ActorRoot>(owner);
    owner->AudioCtr = eng::Ref<ActorAudio>(this);
  }
}

void ActorAudio::PlayOneShotAudio(const std::string& resName) {
  if (auto* s = Source.Get())
    if (auto* a = AudioService::Instance()) a->PlayByAudioCtrOneShort(s, resName);
}

void ActorAudio::PlayOneAudio(const std::string& resName) {
  if (auto* s = Source.Get())
    if (auto* a = AudioService::Instance()) a->PlayByAudioCtr(s, resName);
}

void ActorAudio::PlayLoopAudio(const std::string& resName) {
  if (auto* s = Source.Get())
    if (auto* a = AudioService::Instance()) a->PlayByAudioCtrLoop(s, resName);
}

void ActorAudio::Stop() {
  if (auto* s = Source.Get()) {
    s->Stop();
    s->SetClip(nullptr);
  }
}

}  // namespace game
