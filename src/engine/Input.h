// Input: the primary pointer, the back key, key presses and typed text as one frame sees them.
//
// The front end (or a test) queues events at any time; the World applies them in its input phase, in order.
// Screen points are in pixels with the origin at the bottom-left corner and y up. A press first goes to the
// UI handler; if the UI takes it the world never sees it. Otherwise the world picker names the object under
// the pointer, whose components get onPointerDown; the release goes to the object that got the press. Typed
// text and the erase key come after the frame's pointer events (a tap that focuses a text input and the
// typing after it may share a frame) and go to the text handler: the UI's focused text input. Key presses
// (KeyPress.h: shortcuts such as "ctrl+z") are this frame's list for whoever reads them (keysPressed); a
// reader that takes shortcuts leaves them alone while a text input has the keyboard focus.
#pragma once

#include "Handle.h"
#include "KeyPress.h"

#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class PointerPhase { Down, Up, Move };

// What a frame's input phase and the application state changes delivered, as a recorder of the game as
// played (--record) needs it: presses, releases, the back key, focus and pause changes, typing a text input
// took, and the end of each frame so that a recorder can tell frames apart. Told as they happen, so the World's time is that of the
// frame that applies them (for focus and pause: of the last frame).
enum class InputNoteKind { PointerDown, PointerUp, Back, FocusLost, FocusGained, Paused, Resumed, FrameDone, Typed, Key };
struct InputNote {
    InputNoteKind kind;
    glm::vec2 position { 0 };
    // Typed: the text input that took the keys (its object's name) and the whole text it holds now.
    std::string target {};
    // Typed: that text; Key: the key as spelled ("ctrl+z").
    std::string text {};
};

struct PointerEvent {
    PointerPhase phase;
    glm::vec2 position;
};

// A keyboard's share of a text input: characters typed (UTF-8, as the platform composes them), or the
// erase key (the character before the caret).
enum class TextEditKind { Type, EraseBack };
struct TextEdit {
    TextEditKind kind;
    std::string text;
};

class Input {
public:
    using UiHandler = std::function<bool(const PointerEvent&)>;
    using WorldPicker = std::function<GameObject*(glm::vec2 screenPoint)>;
    using TextHandler = std::function<void(const TextEdit&)>;

    void pushPointerDown(glm::vec2 position) { m_queue.push_back({ PointerPhase::Down, position }); }
    void pushPointerUp(glm::vec2 position) { m_queue.push_back({ PointerPhase::Up, position }); }
    void pushPointerMove(glm::vec2 position) { m_queue.push_back({ PointerPhase::Move, position }); }
    void pushBackKey() { m_backQueued = true; }
    void pushText(std::string typed) { m_textQueue.push_back({ TextEditKind::Type, std::move(typed) }); }
    void pushEraseBack() { m_textQueue.push_back({ TextEditKind::EraseBack, {} }); }
    void pushKey(KeyPress key) { m_keyQueue.push_back(std::move(key)); }

    // Pressed or released during this frame's input phase; held between the two.
    bool pointerDown() const { return m_down; }
    bool pointerUp() const { return m_up; }
    bool pointerHeld() const { return m_held; }
    glm::vec2 pointerPosition() const { return m_position; }
    bool backPressed() const { return m_back; }
    // The keys pressed in this frame's input phase, in order.
    const std::vector<KeyPress>& keysPressed() const { return m_keys; }
    bool keyPressed(std::string_view spelled) const;
    GameObject* pressedObject() const;

    void setUiHandler(UiHandler handler) { m_uiHandler = std::move(handler); }
    void setWorldPicker(WorldPicker picker) { m_worldPicker = std::move(picker); }
    void setTextHandler(TextHandler handler) { m_textHandler = std::move(handler); }
    using Observer = std::function<void(const InputNote&)>;
    void setObserver(Observer observer) { m_observer = std::move(observer); }
    const WorldPicker& worldPicker() const { return m_worldPicker; }

private:
    friend class World;
    friend class UiInput;
    void note(InputNoteKind kind, glm::vec2 position = glm::vec2(0))
    {
        if (m_observer)
            m_observer({ kind, position });
    }
    void noteTyped(std::string target, std::string text)
    {
        if (m_observer)
            m_observer({ InputNoteKind::Typed, glm::vec2(0), std::move(target), std::move(text) });
    }

    std::vector<PointerEvent> m_queue;
    std::vector<PointerEvent> m_applying;
    std::vector<TextEdit> m_textQueue;
    std::vector<KeyPress> m_keyQueue;
    std::vector<KeyPress> m_keys;
    TextHandler m_textHandler;
    UiHandler m_uiHandler;
    WorldPicker m_worldPicker;
    Observer m_observer;
    HandleId m_pressed {};
    glm::vec2 m_position { 0 };
    bool m_down { false };
    bool m_up { false };
    bool m_held { false };
    bool m_back { false };
    bool m_backQueued { false };
};

}
