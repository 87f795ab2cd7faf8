/*
 * Keeps the typed text and mirrors it into a UiText. Edits go through change(), which stores the
 * text, redraws it and then tells the listeners; a change of focus only redraws.
 */
#include "UiTextInput.h"

#include "engine/TextEditing.h"

namespace engine {

namespace {
// Drawn after the text while the input has the focus.
constexpr std::string_view kCaret = "|";
}

void UiTextInput::setText(std::string_view text)
{
    change(withTyped({}, text, characterLimit));
}

void UiTextInput::type(std::string_view typed)
{
    change(withTyped(m_text, typed, characterLimit));
}

void UiTextInput::eraseBack()
{
    change(withoutLastCharacter(m_text));
}

void UiTextInput::setFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    refresh();
}

void UiTextInput::change(std::string text)
{
    // An edit that leaves the text the same, such as erasing from an empty input, tells nobody.
    if (text == m_text)
        return;
    m_text = std::move(text);
    refresh();
    // Copies: a listener may change the list.
    auto listeners = onValueChanged;
    for (auto& listener : listeners)
        listener(m_text);
}

void UiTextInput::refresh()
{
    UiText* display = textDisplay.get();
    if (!display)
        return;
    const bool showPlaceholder = m_text.empty() && !m_focused;
    // The caret is added only to the display, never to m_text: "ab" shows as "ab|" while focused,
    // and an empty focused input shows the caret alone instead of the placeholder.
    display->text = showPlaceholder ? placeholder : m_text + (m_focused ? std::string(kCaret) : std::string());
    display->color = showPlaceholder ? placeholderColor : textColor;
}

}
