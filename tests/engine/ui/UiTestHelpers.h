/*
 * Builds canvases and rectangles and sets the simulated screen size. Set the size first, then
 * build a canvas and hang rectangles under it.
 */
#pragma once
// Small builders for UI tests: canvases and rectangles made in code.
#include "engine/core/GameObject.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

inline eng::GameObject* MakeCanvas(eng::Vec2 reference = {1080, 1920}, float match = 0) {
  auto* go = eng::GameObject::Create("Canvas");
  go->AddComponent<eng::RectTransform>();
  go->AddComponent<eng::Canvas>();
  auto* s = go->AddComponent<eng::CanvasScaler>();
  s->ReferenceResolution = reference;
  s->MatchWidthOrHeight = match;
  return go;
}

// The size is a delta added to the anchored span: with stretched anchors, -40 leaves 20 free on
// each side. With both anchors equal it is the plain size.
inline eng::RectTransform* MakeRect(eng::GameObject* parent, eng::Vec2 amin, eng::Vec2 amax, eng::Vec2 pos,
                                    eng::Vec2 size, eng::Vec2 pivot = {0.5f, 0.5f}, const char* name = "Rect") {
  auto* go = eng::GameObject::Create(name, parent->GetTransform());
  auto* rt = go->AddComponent<eng::RectTransform>();
  rt->SetAnchors(amin, amax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

// Screen pixels of a rectangle's centre (overlay canvases).
inline eng::Vec2 ScreenCenter(eng::RectTransform* rt) {
  eng::Vec3 w[4];
  rt->GetWorldCorners(w);
  eng::Vec3 c = (w[0] + w[2]) * 0.5f;
  return {c.x, c.y};
}

// Holds a screen size for one scope. The destructor sets 540x960, not the size before, so scopes
// should not be nested.
struct ScreenScope {
  ScreenScope(int w, int h) { eng::Window::SetScreenSize(w, h); }
  ~ScreenScope() { eng::Window::SetScreenSize(540, 960); }
};

}  // namespace uitest
