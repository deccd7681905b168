/*
 * Puts a posed figure into the render-texture image on the same object for as long as that object
 * is enabled. OnEnable makes the copy, hands it to the image and starts its animation; OnDisable
 * destroys it, so each showing builds a new figure from the skin the player has at that moment.
 */
#include "game/modes/chapter/PveStageModel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RawImage.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ModeController.h"
#include "game/actors/TemplateLink.h"
#include "game/ui/UIRTImage.h"

namespace game {

DB_REGISTER_COMPONENT(PveStageModel);

void PveStageModel::Reflect(eng::TypeInfo& t) {
  t.Field("ModelPath", &PveStageModel::ModelPath)
      .Field("State", &PveStageModel::State)
      .Field("ModelPos", &PveStageModel::ModelPos)
      .Field("ModelRotate", &PveStageModel::ModelRotate)
      .Field("CameraSize", &PveStageModel::CameraSize);
}

void PveStageModel::OnEnable() {
  UIRTImage* rt = GetComponent<UIRTImage>();
  auto* raw = GetComponent<eng::RawImage>();
  // A copy still held means the figure already stands, so a second one is not made.
  if (!rt || _copy) return;
  eng::GameObject* copy = nullptr;
  if (!ModelPath.empty()) {
    copy = eng::Resources::Instantiate(ModelPath);
  } else {
    ModeController* mode = ModeController::Current();
    // Mode, player or skin may each be missing; the copy then stays null and the picture is
    // switched off below.
    ActorRoot* player = mode ? mode->Master() : nullptr;
    // Only the skin: the actor itself carries its HUD, agents and body.
    if (TemplateLink* skin = player ? player->SkinLink.Get() : nullptr)
      copy = eng::World::Instantiate(skin->GetGameObject(), nullptr);
  }
  // Without a figure to show, no empty picture either.
  if (raw) raw->SetEnabled(copy != nullptr);
  if (!copy) return;
  _copy = eng::Ref<eng::GameObject>(copy);
  rt->SetShowModelGo(copy->GetTransform(), ModelPos, ModelRotate, 1);
  rt->AdjustRTCameraSize(CameraSize);
  if (auto* anim = copy->GetComponentInChildren<eng::Animator>(true)) {
    anim->UnscaledTime = true;
    anim->Play(State, 0, 0);
  }
}

void PveStageModel::OnDisable() {
  // The handle is cleared as well as the object destroyed, because OnEnable refuses to build while
  // it is set.
  if (eng::GameObject* c = _copy.Get()) eng::World::Destroy(c);
  _copy.Reset();
}

}  // namespace game
