/*
 * Keeps the lists of enabled directional and ambient lights, which the components join in OnEnable
 * and leave in OnDisable. Light::All exposes the first list, and AmbientLight::Current picks from
 * the second.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/ComponentList.h"

namespace eng {
namespace {
std::vector<Light*>& Lights() {
  static std::vector<Light*> l;
  return l;
}
std::vector<AmbientLight*>& Ambients() {
  static std::vector<AmbientLight*> l;
  return l;
}
}  // namespace

void Light::Reflect(TypeInfo& t) {
  t.Field("Color", &Light::Color)
      .Field("Intensity", &Light::Intensity)
      .Field("CullingMask", &Light::CullingMask)
      .Enum("Shadows", &Light::Shadows, {{"None", 0}, {"Soft", 1}})
      .Field("ShadowStrength", &Light::ShadowStrength)
      .Field("ShadowDistance", &Light::ShadowDistance);
}

const std::vector<Light*>& Light::All() { return Lights(); }
Vec3 Light::Direction() const { return GetTransform()->Forward(); }
void Light::OnEnable() { renderdetail::ListAdd(Lights(), this, _listIndex); }
void Light::OnDisable() {
  // Removal moves the list's last light into the gap, so the lambda gives access to that light's
  // index for updating.
  renderdetail::ListRemove(Lights(), this, _listIndex, [](Light* l) -> int& { return l->_listIndex; });
}
void Light::OnDestroy() { OnDisable(); }

void AmbientLight::Reflect(TypeInfo& t) { t.Field("Sky", &AmbientLight::Sky).Field("Ground", &AmbientLight::Ground); }
AmbientLight* AmbientLight::Current() { return Ambients().empty() ? nullptr : Ambients().back(); }
void AmbientLight::OnEnable() { Ambients().push_back(this); }
// std::erase keeps the order of the rest, which Current needs: after enabling A, B and C,
// disabling C makes B current.
void AmbientLight::OnDisable() { std::erase(Ambients(), this); }

DB_REGISTER_COMPONENT(Light);
DB_REGISTER_COMPONENT(AmbientLight);

}  // namespace eng
