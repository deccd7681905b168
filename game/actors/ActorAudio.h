#pragma once
// The actor's own positional sounds, played through the audio service on
// the actor's source. Each call does nothing without a source. The player's
// sounds and the boss's keep a mixing channel in a crowd; a duck's give
// theirs up first (SoundPriority).
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/actors/ActorType.h"

namespace eng {
class TypeInfo;
}

namespace game {

class ActorRoot;

class ActorAudio : public eng::Component {
 public:
  eng::Ref<ActorRoot> Owner;
  eng::Ref<eng::AudioSource> Source;

  static void Reflect(eng::TypeInfo& t);
  void Awake() override;

  // The mixing priority of an actor kind's sounds (eng::AudioPriority).
  static int SoundPriority(ActorType type);

  // priority < 0: the owner's SoundPriority.
  void PlayOneShotAudio(const std::string& resName, int priority = -1);  // overlapping allowed
  void PlayOneAudio(const std::string& resName);      // replaces the source's clip
  void PlayLoopAudio(const std::string& resName);
  void Stop();

 private:
  eng::AudioSource* PrioritisedSource();
};

}  // namespace game
