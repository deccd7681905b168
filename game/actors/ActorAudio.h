#pragma once
// The actor's own positional sounds, played through the audio service on
// the actor's source. Each call does nothing without a source.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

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

  void PlayOneShotAudio(const std::string& resName);  // overlapping allowed
  void PlayOneAudio(const std::string& resName);      // replaces the source's clip
  void PlayLoopAudio(const std::string& resName);
  void Stop();
};

}  // namespace game
