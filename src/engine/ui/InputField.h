#pragma once
// InputField: a one-line text entry. A click focuses it and selects the text it holds, so the first
// typed character replaces it (as a tap on a phone's name field does); backspace instead drops the
// selection and edits the text. Typed text and backspace change the text (onValueChanged with the
// new text each time); Enter, Escape or a press elsewhere ends the edit (onEndEdit with the text).

#include <string>

#include "engine/reflect/Event.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Component {
  public:
    using Requires = RequiredComponents<RectTransform>;

    int characterLimit = 24;
    bool interactable = true;
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    /// The label's colour while its whole text is selected.
    Color selectionColor{0.17f, 0.5f, 0.9f, 1};
    Event onValueChanged;
    Event onEndEdit;

    void Reflect(Reflector& r) override;
    void OnCreate() override { UpdateLabel(); }
    void OnUpdate() override;
    void OnPointerClick(const PointerEvent&) override { Focus(); }
    void OnDisable() override;

    const std::string& GetText() const { return text_; }
    /// Sets the text (cut to the limit) and invokes onValueChanged when it changed.
    void SetText(const std::string& text);
    /// Typing: replaces the selected text, or else appends UTF-8 text at the end.
    void Type(const std::string& utf8);
    /// Removes the last character (a whole UTF-8 sequence), keeping the rest of a selected text.
    void Backspace();
    /// Takes the keyboard; gaining it selects the whole text.
    void Focus();
    /// Ends the edit: invokes onEndEdit with the text.
    void EndEdit();
    bool Focused() const { return focused_; }
    /// The whole text is selected (from gaining focus until the first key).
    bool AllSelected() const { return selected_; }

  private:
    void UpdateLabel();
    std::string text_;
    bool focused_ = false;
    bool selected_ = false;
    bool recoloured_ = false;
    Color labelColor_;
    float caretTime_ = 0;
};

}  // namespace engine

namespace engine {
/// The input field that has the keyboard, or nullptr.
InputField* FocusedInputField();
}  // namespace engine
