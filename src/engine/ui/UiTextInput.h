// UiTextInput: a one-line text input of the UI, typed into from the keyboard.
//
// A press on it gives it the keyboard focus (UiInput keeps one focused input per World; a press anywhere else
// takes the focus away). Typed characters and the erase key reach the focused input in the input phase
// (Input::pushText, Input::pushEraseBack), never an input that is inactive, disabled or not interactable; an
// input that is deactivated or disabled loses the focus.
// What it takes is TextEditing's: printable characters only, up to `characterLimit` characters.
//
// The input draws through `textDisplay` (a UiText, usually a child): the text with a caret while focused, or
// `placeholder` in `placeholderColor` while it is empty and not focused.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UiText.h"

#include <cstddef>
#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UiTextInput final : public Component {
public:
    Ref<UiText> textDisplay;
    std::string placeholder;
    glm::vec4 placeholderColor { 0.5f, 0.5f, 0.55f, 1 };
    glm::vec4 textColor { 1 };
    // In characters; 0: no limit.
    std::size_t characterLimit { 0 };
    bool interactable { true };
    // Told the new text after each change.
    std::vector<std::function<void(const std::string&)>> onValueChanged;

    const std::string& text() const { return m_text; }
    // As typing would: only printable characters, within the limit.
    void setText(std::string_view text);
    bool focused() const { return m_focused; }
    // Whether typing reaches it now.
    bool takesTyping() const { return interactable && isActiveAndEnabled(); }

    // Called by the UI input pass.
    void type(std::string_view typed);
    void eraseBack();
    void setFocused(bool focused);

    void awake() override { refresh(); }
    // Again before the first frame: a builder may have set the display after the input woke.
    void start() override { refresh(); }
    // An input that goes away loses the focus; a press on it gives it back.
    void onDisable() override { setFocused(false); }

private:
    void change(std::string text);
    void refresh();

    std::string m_text;
    bool m_focused { false };
};

}
