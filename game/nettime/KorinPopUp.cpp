/*
 * Closes the pop-up on a tap by marking the event used and deactivating the object, which stays
 * allocated.
 */
#include "game/nettime/KorinPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace game {

DB_REGISTER_COMPONENT(KorinPopUp);

void KorinPopUp::OnPointerClick(eng::PointerEventData& e) {
  e.Use();
  GetGameObject()->SetActive(false);
}

}  // namespace game
