/*
 * Copies the boot scene's progress to the bar and the text each frame, and does nothing while no
 * boot scene is set.
 */
#include "game/ui/BootProgressView.h"

#include <cmath>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/BootScene.h"

namespace game {

DB_REGISTER_COMPONENT(BootProgressView);

void BootProgressView::Reflect(eng::TypeInfo& t) {
  t.Field("Boot", &BootProgressView::Boot).Field("Fill", &BootProgressView::Fill).Field("PercentText", &BootProgressView::PercentText);
}

void BootProgressView::Update() {
  BootScene* boot = Boot.Get();
  if (!boot) return;
  const float p = boot->Progress();
  if (eng::Image* f = Fill.Get()) f->SetFillAmount(p);
  // Rounds down, so a progress of 0.999 reads 99% and not 100%.
  if (eng::Text* t = PercentText.Get()) t->SetText(std::to_string(static_cast<int>(std::floor(p * 100))) + "%");
}

}  // namespace game
