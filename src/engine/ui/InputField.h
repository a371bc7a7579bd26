#pragma once
// InputField: a one-line text entry. A click focuses it; typed text and backspace change the text
// (onValueChanged with the new text each time); Enter, Escape or a press elsewhere ends the edit
// (onEndEdit with the text).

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
    Event onValueChanged;
    Event onEndEdit;

    void Reflect(Reflector& r) override {
        r.Field("text", text_);
        r.Field("characterLimit", characterLimit);
        r.Field("interactable", interactable);
        r.Field("textComponent", textComponent);
        r.Field("placeholder", placeholder);
        r.Field("onValueChanged", onValueChanged);
        r.Field("onEndEdit", onEndEdit);
    }
    void OnCreate() override { UpdateLabel(); }
    void OnUpdate() override;
    void OnPointerClick(const PointerEvent&) override { Focus(); }
    void OnDisable() override;

    const std::string& GetText() const { return text_; }
    /// Sets the text (cut to the limit) and invokes onValueChanged when it changed.
    void SetText(const std::string& text);
    /// Typing: appends UTF-8 text at the end.
    void Type(const std::string& utf8);
    /// Removes the last character (a whole UTF-8 sequence).
    void Backspace();
    void Focus();
    /// Ends the edit: invokes onEndEdit with the text.
    void EndEdit();
    bool Focused() const { return focused_; }

  private:
    void UpdateLabel();
    std::string text_;
    bool focused_ = false;
    float caretTime_ = 0;
};

}  // namespace engine

namespace engine {
/// The input field that has the keyboard, or nullptr.
InputField* FocusedInputField();
}  // namespace engine
