#include "game/modes/chapter/PveStageModel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RawImage.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ModeController.h"
#include "game/actors/TemplateLink.h"
#include "game/ui/UIRTImage.h"

namespace game {

DB_REGISTER_COMPONENT(PveStageModel);

void PveStageModel::Reflect(eng::TypeInfo& t) {
  t.Field("State", &PveStageModel::State)
      .Field("ModelPos", &PveStageModel::ModelPos)
      .Field("ModelRotate", &PveStageModel::ModelRotate)
      .Field("CameraSize", &PveStageModel::CameraSize);
}

void PveStageModel::OnEnable() {
  UIRTImage* rt = GetComponent<UIRTImage>();
  ModeController* mode = ModeController::Current();
  ActorRoot* player = mode ? mode->Master() : nullptr;
  TemplateLink* skin = player ? player->SkinLink.Get() : nullptr;
  auto* raw = GetComponent<eng::RawImage>();
  // Without a player to show, no empty picture either.
  if (raw) raw->SetEnabled(rt && skin);
  if (!rt || !skin || _copy) return;
  // Only the skin: the actor itself carries its HUD, agents and body.
  eng::GameObject* copy = eng::World::Instantiate(skin->GetGameObject(), nullptr);
  _copy = eng::Ref<eng::GameObject>(copy);
  rt->SetShowModelGo(copy->GetTransform(), ModelPos, ModelRotate, 1);
  rt->AdjustRTCameraSize(CameraSize);
  if (auto* anim = copy->GetComponentInChildren<eng::Animator>(true)) {
    anim->UnscaledTime = true;
    anim->Play(State, 0, 0);
  }
}

void PveStageModel::OnDisable() {
  if (eng::GameObject* c = _copy.Get()) eng::World::Destroy(c);
  _copy.Reset();
}

}  // namespace game
