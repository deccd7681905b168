#pragma once
// A one-line text entry: pressing it selects it and starts SDL text input
// (so an IME can compose, shown in place until committed); typing, Backspace
// and Enter edit it; pressing elsewhere, Enter or Escape ends the edit and
// raises OnEndEdit. The placeholder shows while it is empty.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

class Text;
class Graphic;
class Image;
class TypeInfo;

enum class InputContentType { Standard = 0, IntegerNumber = 1, Alphanumeric = 2 };

class InputField : public Component,
                   public IPointerDownHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
 public:
  Ref<Text> TextComponent;
  Ref<Graphic> Placeholder;
  int CharacterLimit = 0;  // characters; 0: no limit
  InputContentType ContentType = InputContentType::Standard;
  bool Interactable = true;
  float CaretBlinkRate = 0.85f;
  float CaretWidth = 3;
  eng::Color CaretColor{0.2f, 0.2f, 0.2f, 1};
  Event<const std::string&> OnValueChanged;
  Event<const std::string&> OnEndEdit;

  static void Reflect(TypeInfo& t);
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  const std::string& GetText() const { return _text; }
  // Sets the text without raising OnValueChanged (cut to the limit).
  void SetText(const std::string& text);
  bool IsFocused() const { return _focused; }
  void ActivateInputField();
  void DeactivateInputField();
  const std::string& Composition() const { return _composition; }

  void OnPointerDown(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(const std::string& utf8) override;
  void OnTextEditing(const std::string& composition) override;
  void OnKey(int sdlKeycode) override;

 private:
  std::string Filter(const std::string& in) const;
  void Refresh();
  void EndEdit();
  std::string _text;
  std::string _composition;
  bool _focused = false;
  float _blink = 0;
  Ref<Image> _caret;
};

}  // namespace eng
