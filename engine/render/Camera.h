#pragma once
// A camera renders the objects whose layer is in its CullingMask, looking
// along its transform's +Z with +Y up (the engine's left-handed axes), into
// its TargetTexture or, without one, into its Rect of the window.
//
// Screen points are in pixels of the target (the window's ScreenWidth x
// ScreenHeight for screen cameras) with the origin at the bottom-left, y up;
// z is the distance in front of the camera.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/RenderTexture.h"

namespace eng {

class TypeInfo;

enum class CameraClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };

struct Ray {
  Vec3 Origin{0};
  Vec3 Direction{0, 0, 1};
  Vec3 GetPoint(float d) const { return Origin + Direction * d; }
};

class Camera : public Component {
 public:
  bool Orthographic = false;
  float FieldOfView = 60;        // vertical, degrees
  float OrthographicSize = 5;    // half height in world units
  float NearClipPlane = 0.3f;
  float FarClipPlane = 1000;
  CameraClearFlags ClearFlags = CameraClearFlags::SolidColor;
  eng::Color BackgroundColor{0.19f, 0.3f, 0.47f, 1};
  int CullingMask = -1;          // bit per layer
  float Depth = 0;               // lower draws first
  Vec2 RectPosition{0, 0};       // part of the target it draws to, in 0..1
  Vec2 RectSize{1, 1};
  std::shared_ptr<RenderTexture> TargetTexture;  // set from code

  static void Reflect(TypeInfo& t);

  // The enabled camera tagged "MainCamera", else the first enabled screen
  // camera; absent when there is none.
  static Camera* Main();
  // Every enabled camera on an active object.
  static const std::vector<Camera*>& All();

  // Pixel size of what it renders into.
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  // Each kept until what it is made of changes (the transform's pose, the
  // fields above, the target's size): HUD placement asks for them hundreds
  // of times a frame.
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;  // GL clip space, no target flip
  Mat4 ViewProjectionMatrix() const;

  Vec3 WorldToViewportPoint(Vec3 world) const;  // x, y in 0..1
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ViewportPointToRay(Vec2 viewport) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  const Mat4& View() const;
  const Mat4& Projection() const;
  const Mat4& InverseViewProjection() const;

  int _listIndex = -1;
  // What the cached matrices were made from, compared by their bits.
  struct ViewInputs {
    Vec3 Position;
    Quat Rotation;
  };
  struct ProjectionInputs {
    float Orthographic, Size, Fov, Near, Far, Aspect;
  };
  mutable ViewInputs _viewIn{};
  mutable ProjectionInputs _projIn{};
  mutable Mat4 _view{1}, _proj{1}, _viewProj{1}, _invViewProj{1};
  mutable bool _hasView = false, _hasProj = false;
  // Bumped when the view or projection is made again; the products follow it.
  mutable uint64_t _revision = 0, _viewProjAt = ~0ull, _invAt = ~0ull;
};

}  // namespace eng
