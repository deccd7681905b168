#pragma once
// Base of everything the UI draws. A graphic fills its rectangle with
// triangles (PopulateMesh, in its own space) from one texture, tinted by its
// colour; with RaycastTarget it also catches the pointer.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/UiMesh.h"

namespace eng {

class Texture;
class TypeInfo;
class RectTransform;
class Canvas;

class Graphic : public Component {
 public:
  eng::Color Tint = eng::Color::White();
  bool RaycastTarget = true;

  static void Reflect(TypeInfo& t);

  eng::Color GetColor() const { return Tint; }
  void SetColor(eng::Color c) { Tint = c; }
  RectTransform* GetRectTransform() const;
  Canvas* GetCanvas() const;

  // Triangles in the element's own space, added with AddQuad/AddTriangle
  // (out may already hold other elements' triangles); alpha is the
  // multiplier of the canvas groups above it.
  virtual void PopulateMesh(UiMeshBuilder& out, float alpha) = 0;
  // The texture the triangles sample (absent: plain colour).
  virtual std::shared_ptr<Texture> MainTexture() { return nullptr; }
  // A further test for a point (own space) inside the rectangle.
  virtual bool IsRaycastLocationValid(Vec2 local) { return true; }
};

}  // namespace eng
