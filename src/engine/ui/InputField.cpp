/*
 * Edits one line of UTF-8 text at its end, with g_focused naming the field that holds the
 * keyboard. Typing and backspace go through SetText, which cuts to the limit, refreshes the label
 * and reports a change. Focus selects the text, the next key drops that selection, and EndEdit
 * gives up the keyboard and reports the result. UpdateLabel derives everything visible from this
 * state, so it has to run after the state changes.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/ClassField.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
// The field that has the keyboard, if any.
ClassField<Ref<InputField>> g_focused;

// Counts code points by skipping continuation bytes (binary 10xxxxxx), so a two-byte letter counts
// as one.
size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

void InputField::SetText(const std::string& text) {
    std::string cut;
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The limit is tested only where a new character starts, so the cut never splits a
        // sequence. A limit of zero or less means no limit.
        if ((c & 0xC0) != 0x80) {
            if (characterLimit > 0 && chars == static_cast<size_t>(characterLimit)) break;
            ++chars;
        }
        cut += text[i];
    }
    if (cut == text_) return;
    // The text and label are updated before the event, so a handler already sees the new state.
    text_ = cut;
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::Type(const std::string& utf8) {
    if (!interactable) return;
    if (selected_) {
        selected_ = false;
        SetText(utf8);
        // SetText returns early when the typed text equals the old one; the label must still lose
        // its selection colour.
        UpdateLabel();
        return;
    }
    // Leaves a text already at or over the limit as it is, where SetText would cut an overlong
    // one.
    if (characterLimit > 0 && Utf8Length(text_) >= static_cast<size_t>(characterLimit)) return;
    SetText(text_ + utf8);
}

void InputField::Backspace() {
    if (!interactable) return;
    if (selected_) {
        selected_ = false;
        UpdateLabel();
    }
    if (text_.empty()) return;
    // Steps back over continuation bytes to the start of the last character; the empty test above
    // keeps size() - 1 from wrapping.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    SetText(text_.substr(0, i));
}

void InputField::Focus() {
    if (!interactable || !IsActiveAndEnabled()) return;
    // The other field ends its edit first, so its onEndEdit runs before this one takes the
    // keyboard.
    if (InputField* other = g_focused.Get().Get(); other && other != this) other->EndEdit();
    g_focused = Ref<InputField>(this);
    if (!focused_) selected_ = !text_.empty();  // a click in a field already being edited keeps the edit
    focused_ = true;
    caretTime_ = 0;
    UpdateLabel();
}

void InputField::EndEdit() {
    // Makes onEndEdit fire once per edit, and lets OnDisable call this on a field without focus.
    if (!focused_) return;
    focused_ = false;
    selected_ = false;
    if (g_focused.Get().Get() == this) g_focused = Ref<InputField>();
    UpdateLabel();
    onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
    EndEdit();
}

void InputField::OnUpdate() {
    if (!focused_) return;
    caretTime_ += Time::UnscaledDeltaTime();
    UpdateLabel();
    World::Current().WakeUpWithin(0.5 - std::fmod(caretTime_, 0.5));  // the caret's next blink
}

void InputField::UpdateLabel() {
    // The caret shows in the first half of each second: 0.3 s gives 0, even and shown; 0.7 s gives
    // 1, odd and hidden.
    const bool caret = focused_ && static_cast<int>(caretTime_ * 2) % 2 == 0;
    if (Text* t = textComponent.Get()) {
        // A selected text shows with no caret: the next character replaces it.
        t->text = text_ + (caret && !selected_ ? "|" : "");
        // The selected text is drawn in the selection colour; the label's own colour comes back
        // with the first key.
        if (selected_ && !recoloured_) {
            // Saved only once per selection: UpdateLabel runs on every update while focused, and a
            // second save would store the selection colour as the label's own.
            labelColor_ = t->color;
            t->color = selectionColor;
            recoloured_ = true;
        } else if (!selected_ && recoloured_) {
            t->color = labelColor_;
            recoloured_ = false;
        }
    }
    if (Text* p = placeholder.Get()) p->Object().SetActive(text_.empty() && !focused_);
}

InputField* FocusedInputField() {
    return g_focused.Get().Get();
}

void InputField::Reflect(Reflector& r) {
    // Bound to the field itself, so a write through it passes by the limit and onValueChanged.
    r.Field("text", text_);
    r.Field("characterLimit", characterLimit);
    r.Field("interactable", interactable);
    r.Field("textComponent", textComponent);
    r.Field("placeholder", placeholder);
    r.Field("selectionColor", selectionColor);
    r.Field("onValueChanged", onValueChanged);
    r.Field("onEndEdit", onEndEdit);
}

}  // namespace engine
