/*
 * Loads a cue's clip and schedules it; a cue with no loadable clip is logged and skipped, so the
 * rest of a list still plays.
 */
#include "game/modes/chapter/PveStageSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/ui/AudioService.h"

namespace game {

void PveStageSound::Play() const {
  eng::AudioClipPtr clip = _clip.empty() ? nullptr : eng::Resources::Load<eng::AudioClip>(_clip);
  if (!clip) {
    eng::Log::Info(std::string(C_MissingClipLog) + _desc);
    return;
  }
  // The callback holds the clip pointer, not the cue, so the cue may be gone when the delay ends.
  DelayCallUtil::DelayCall(_delayTime, [clip] {
    if (AudioService* audio = AudioService::Instance()) audio->PlaySound(clip);
  }, true);
}

void PveStageSound::PlayAll(const std::vector<PveStageSound>& sounds) {
  for (const auto& s : sounds) s.Play();
}

}  // namespace game
