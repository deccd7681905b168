/*
 * Draws a rewarded video's overlay from the time played and passes its clicks back to AdNetwork.
 * Present computes the whole look from absolute time rather than from steps, so the same time
 * gives the same picture, and a part that the template leaves unset is skipped.
 */
#include "engine/ads/AdOverlay.h"

#include <cmath>
#include <string>

#include "engine/ads/AdNetwork.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

DB_REGISTER_COMPONENT(AdOverlay);
DB_REGISTER_COMPONENT(AdOverlayButton);

void AdOverlay::Reflect(TypeInfo& t) {
  t.Field("Countdown", &AdOverlay::Countdown)
      .Field("Progress", &AdOverlay::Progress)
      .Field("CloseButton", &AdOverlay::CloseButton)
      .Field("EndCard", &AdOverlay::EndCard)
      .Field("Hero", &AdOverlay::Hero)
      .Field("Title", &AdOverlay::Title)
      .Field("Burst", &AdOverlay::Burst);
}

void AdOverlayButton::Reflect(TypeInfo& t) {
  // The numbers must match the Action values in the header.
  t.Enum("Role", &AdOverlayButton::Role, {{"Close", 0}, {"Content", 1}});
}

void AdOverlayButton::OnPointerClick(PointerEventData& e) {
  e.Use();
  if (Role == Action::Close) AdNetwork::OverlayCloseRequested();
  else AdNetwork::OverlayClicked();
}

void AdOverlay::Present(float played, float length, bool finished) {
  _played = played;
  if (Text* c = Countdown.Get()) {
    // Rounds up, so a 15 s video reads 15 at 0.2 s and 1 at 14.2 s.
    int left = static_cast<int>(std::ceil(std::max(0.f, length - played)));
    c->SetText(finished ? std::string("奖励已获得") : std::to_string(left) + " 秒后获得奖励");
  }
  // A length of zero shows a full bar instead of dividing by zero.
  if (Image* p = Progress.Get()) p->SetFillAmount(length > 0 ? std::min(1.f, played / length) : 1.f);
  if (GameObject* end = EndCard.Get(); end && end->ActiveSelf() != finished) end->SetActive(finished);
  if (RectTransform* h = Hero.Get()) {
    // A hop every 0.6 s with a little sway: the duck keeps moving like a clip.
    float hop = std::abs(std::sin(played * 3.14159f / 0.6f));
    // At 0.3 s the hop peaks at 90 up, and at 0.6 s it is back at 0; the sway reaches 40 to either
    // side.
    h->SetAnchoredPosition({std::sin(played * 1.7f) * 40.f, hop * 90.f});
    h->GetTransform()->SetLocalRotation(math::Euler(Vec3(0, 0, std::sin(played * 5.f) * 9.f)));
  }
  if (RectTransform* t = Title.Get()) {
    float s = 1.f + 0.06f * std::sin(played * 4.f);
    t->GetTransform()->SetLocalScale(Vec3(s, s, 1));
  }
  if (RectTransform* b = Burst.Get()) b->GetTransform()->SetLocalRotation(math::Euler(Vec3(0, 0, played * 45.f)));
}

const std::string& AdOverlay::CountdownText() const {
  // The function returns a reference, so the fallback has to outlive the call.
  static const std::string empty;
  Text* c = Countdown.Get();
  return c ? c->Value : empty;
}

}  // namespace eng
