/*
 * Picks a clip for the struck actor and plays it through that actor's own ActorAudio; without a
 * target, audio or clip it stays silent.
 */
#include "game/actors/HitSounds.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/actors/ActorAudio.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/WeaponType.h"

namespace game {

std::string HitSounds::ClipFor(const ActorHitLanded& hit) {
  const ActorRoot* t = hit.Target;
  if (!t) return {};
  // Tested before the type, so a duck holding a pan gives the blow's pan sound.
  if (t->CurWeaponId == static_cast<int>(WeaponType::Pan)) return hit.PanSound;
  if (t->AType != ActorType::NPC) return {};
  return "yazishouji" + std::to_string(eng::Random::CosmeticRange(1, 4));
}

void HitSounds::OnHitLanded(const ActorHitLanded& hit) {
  ActorRoot* t = hit.Target;
  ActorAudio* audio = t ? t->AudioCtr.Get() : nullptr;
  if (!audio) return;
  const std::string clip = ClipFor(hit);
  if (clip.empty()) return;
  // The lower number is the more important priority.
  audio->PlayOneShotAudio(clip, std::min(ActorAudio::SoundPriority(t->AType), ActorAudio::SoundPriority(hit.AttakerType)));
}

}  // namespace game
