/*
 * Turns SDL text and key events into edits of a UTF-8 string and shows it with the IME's
 * uncommitted text behind it and a blinking caret. Selection drives the focus: pressing or
 * activating the field only asks the EventSystem to select it, OnSelect sets the focus, and
 * OnDeselect leads to EndEdit. Text, composition and key events are ignored without focus. A
 * change of text, composition or focus is followed by Refresh, which passes the state on to the
 * text and the placeholder.
 */
#include "engine/ui/InputField.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace eng {

DB_REGISTER_COMPONENT(InputField);

void InputField::Reflect(TypeInfo& t) {
  t.Field("TextComponent", &InputField::TextComponent)
      .Field("Placeholder", &InputField::Placeholder)
      .Field("CharacterLimit", &InputField::CharacterLimit)
      .Enum("ContentType", &InputField::ContentType, {{"Standard", 0}, {"IntegerNumber", 1}, {"Alphanumeric", 2}})
      .Field("Interactable", &InputField::Interactable)
      .Field("CaretColor", &InputField::CaretColor)
      .Field("Text", &InputField::_text);
}

void InputField::OnEnable() { Refresh(); }

void InputField::OnDisable() {
  // Ending the edit clears the focus first, so a deselect caused by the next line cannot raise
  // OnEndEdit a second time.
  if (_focused) EndEdit();
  if (EventSystem::CurrentSelectedGameObject() == GetGameObject()) EventSystem::SetSelectedGameObject(nullptr);
}

// Returns the part of the input that may be appended to _text. It works on code points, so the
// limit counts characters and not bytes: with a limit of 5 and _text "abc", "defg" yields "de".
std::string InputField::Filter(const std::string& in) const {
  std::u32string cur = RichText::Decode(_text);
  std::u32string add = RichText::Decode(in);
  std::u32string out;
  for (char32_t c : add) {
    if (c < 0x20 || c == 0x7F) continue;
    // A minus passes only as the very first character: "-12" is kept in an empty field, while "-3"
    // added to "12" leaves "3".
    if (ContentType == InputContentType::IntegerNumber &&
        !((c >= U'0' && c <= U'9') || (c == U'-' && cur.empty() && out.empty())))
      continue;
    if (ContentType == InputContentType::Alphanumeric &&
        !((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')))
      continue;
    if (CharacterLimit > 0 && static_cast<int>(cur.size() + out.size()) >= CharacterLimit) break;
    out.push_back(c);
  }
  return RichText::Encode(out);
}

void InputField::SetText(const std::string& text) {
  // Filter counts what _text already holds, so the old text must go first or it would use up the
  // limit and bar a leading minus.
  _text.clear();
  _text = Filter(text);
  Refresh();
}

void InputField::ActivateInputField() { EventSystem::SetSelectedGameObject(GetGameObject()); }
void InputField::DeactivateInputField() {
  if (EventSystem::CurrentSelectedGameObject() == GetGameObject()) EventSystem::SetSelectedGameObject(nullptr);
}

void InputField::OnPointerDown(PointerEventData&) {
  if (!Interactable || !UiSystem::IsInteractable(GetGameObject())) return;
  EventSystem::SetSelectedGameObject(GetGameObject());
}

void InputField::OnSelect() {
  if (!Interactable) return;
  _focused = true;
  _blink = 0;
  _composition.clear();
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_StartTextInput();
    // Keep the IME's candidate window next to the field.
    if (auto* rt = GetComponent<RectTransform>()) {
      Vec3 w[4];
      rt->GetWorldCorners(w);
      Canvas* c = GetGameObject()->GetComponentInParent<Canvas>();
      Vec2 a = UiSystem::WorldToScreen(c, w[0]), b = UiSystem::WorldToScreen(c, w[2]);
      Vec2 screen = Canvas::ScreenSize();
      // SDL measures y downwards from the top, so the upper edge b.y is flipped against the screen
      // height.
      SDL_Rect r{static_cast<int>(a.x), static_cast<int>(screen.y - b.y), static_cast<int>(b.x - a.x),
                 static_cast<int>(b.y - a.y)};
      SDL_SetTextInputRect(&r);
    }
  }
  Refresh();
}

void InputField::OnDeselect() {
  if (_focused) EndEdit();
}

void InputField::EndEdit() {
  _focused = false;
  _composition.clear();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  Refresh();
  OnEndEdit.Invoke(_text);
}

void InputField::OnTextInput(const std::string& utf8) {
  if (!_focused) return;
  _composition.clear();
  std::string add = Filter(utf8);
  if (!add.empty()) {
    _text += add;
    OnValueChanged.Invoke(_text);
  }
  _blink = 0;
  Refresh();
}

void InputField::OnTextEditing(const std::string& composition) {
  if (!_focused) return;
  _composition = composition;
  Refresh();
}

void InputField::OnKey(int key) {
  if (!_focused) return;
  if (key == SDLK_BACKSPACE) {
    if (!_composition.empty()) return;  // the IME edits its own text
    std::u32string t = RichText::Decode(_text);
    if (t.empty()) return;
    t.pop_back();
    _text = RichText::Encode(t);
    OnValueChanged.Invoke(_text);
    _blink = 0;
    Refresh();
  } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) {
    // While composing, Enter belongs to the IME; Escape ends the edit even then.
    if (!_composition.empty() && key != SDLK_ESCAPE) return;
    DeactivateInputField();
    // Deselecting does nothing when another object holds the selection, so a field that is still
    // focused is ended here.
    if (_focused) EndEdit();
  }
}

void InputField::Refresh() {
  if (Text* t = TextComponent.Get()) {
    t->RichText = false;
    t->SetText(_text + _composition);
  }
  if (Graphic* p = Placeholder.Get()) p->SetEnabled(_text.empty() && _composition.empty() && !_focused);
}

void InputField::Update() {
  Text* t = TextComponent.Get();
  if (!t) return;
  if (!_caret) {
    GameObject* go = GameObject::Create("Caret", t->GetTransform());
    auto* rt = go->AddComponent<RectTransform>();
    Vec2 pivot = t->GetComponent<RectTransform>() ? t->GetComponent<RectTransform>()->Pivot() : Vec2(0.5f);
    // With both anchors on the text's own pivot, the anchored position counts from the text's
    // local origin, so CaretPos needs no conversion.
    rt->SetAnchors(pivot, pivot);
    rt->SetPivot({0, 0});
    auto* img = go->AddComponent<Image>();
    img->RaycastTarget = false;
    img->SetColor(CaretColor);
    _caret = Ref<Image>(img);
  }
  _blink += Time::UnscaledDeltaTime();
  // At the default rate of 0.85 the caret shows for the first 0.425 seconds of each period; typing
  // resets _blink, which makes it visible at once.
  bool show = _focused && std::fmod(_blink, std::max(0.1f, CaretBlinkRate)) < CaretBlinkRate * 0.5f;
  _caret->SetEnabled(show);
  if (show) {
    const TextLayoutResult& l = t->Layout();
    auto* rt = _caret->GetComponent<RectTransform>();
    float h = l.CaretHeight > 0 ? l.CaretHeight : static_cast<float>(t->FontSize);
    rt->SetSizeDelta({CaretWidth, h * 0.85f});
    rt->SetAnchoredPosition({l.CaretPos.x + 1, l.CaretPos.y - h * 0.2f});
  }
}

}  // namespace eng
