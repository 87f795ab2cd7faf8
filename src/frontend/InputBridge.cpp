/*
 * Turns SDL events into input and state changes on the World. handle sorts them by type: mouse and
 * finger positions become pixels with y up and go to m_pointer, keys and text go to the World's
 * input, and window and application events set pause, focus or quit. The window sizes must be
 * current before a pointer event is handled, since the conversion uses them. Application and
 * window events share m_paused, so hiding an already paused window does not pause the World again.
 */
#include "InputBridge.h"

#include "engine/World.h"

#include <SDL_keycode.h>
#include <SDL_touch.h>

#include <string>

namespace frontend {

// Scales points to pixels and flips y: with 800 x 600 points over 1600 x 1200 pixels, (100, 50)
// becomes (200, 1100). A zero size scales by 1 instead of dividing by zero.
glm::vec2 InputBridge::toScreen(float xPoints, float yPoints) const
{
    float sx = m_points.x > 0 ? static_cast<float>(m_pixels.x) / static_cast<float>(m_points.x) : 1.0f;
    float sy = m_points.y > 0 ? static_cast<float>(m_pixels.y) / static_cast<float>(m_points.y) : 1.0f;
    return { xPoints * sx, static_cast<float>(m_pixels.y) - yPoints * sy };
}

bool InputBridge::handle(const SDL_Event& event)
{
    engine::Input& input = m_world.input();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL also makes mouse events out of touches; skipping them keeps a tap, which arrives as
        // finger events too, from counting twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return false;
        return m_pointer.mouseDown(toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return false;
        return m_pointer.mouseUp(toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return false;
        return m_pointer.mouseMove(toScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        return handleFinger(event.tfinger);
    case SDL_KEYDOWN:
        // Holding Escape goes back once: its repeats fall through to handleKey, which finds no
        // name for them and returns false.
        if (event.key.repeat == 0 && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
            input.pushBackKey();
            return true;
        }
        // Held down, the erase key repeats as on any keyboard.
        if (event.key.keysym.sym == SDLK_BACKSPACE) {
            input.pushEraseBack();
            return true;
        }
        return handleKey(event.key);
    case SDL_TEXTINPUT:
        // With text input on, one keystroke can arrive both as a key press and here as text.
        input.pushText(event.text.text);
        return true;
    case SDL_WINDOWEVENT:
        return handleWindow(event.window);
    case SDL_APP_WILLENTERBACKGROUND:
        m_paused = true;
        m_world.setApplicationPaused(true);
        return true;
    case SDL_APP_DIDENTERFOREGROUND:
        m_paused = false;
        m_world.setApplicationPaused(false);
        return true;
    case SDL_QUIT:
        m_world.requestQuit();
        return true;
    default:
        return false;
    }
}

namespace {

// The game's name of a key (KeyPress.h), or empty for one it has no name for.
std::string keyName(SDL_Keycode key)
{
    // SDL keycodes leave shift out, so a capital A is "a" here and handleKey reports the shift
    // separately.
    if (key >= SDLK_a && key <= SDLK_z)
        return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9)
        return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return "f" + std::to_string(1 + (key - SDLK_F1));
    switch (key) {
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "enter";
    case SDLK_TAB: return "tab";
    case SDLK_SPACE: return "space";
    case SDLK_DELETE: return "delete";
    case SDLK_HOME: return "home";
    case SDLK_END: return "end";
    case SDLK_PAGEUP: return "pageup";
    case SDLK_PAGEDOWN: return "pagedown";
    // '+' shares its key with '=' on many keyboards.
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return "plus";
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return "minus";
    default: return {};
    }
}

}

bool InputBridge::handleKey(const SDL_KeyboardEvent& event)
{
    std::string name = keyName(event.keysym.sym);
    if (name.empty())
        return false;
    engine::KeyPress press;
    // The GUI key (Command on a Mac) counts as ctrl, so a shortcut works with either.
    press.ctrl = (event.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    // A plus needs the shift key on some keyboards and not on others: it is the same key press either way.
    press.shift = name != "plus" && (event.keysym.mod & KMOD_SHIFT) != 0;
    press.alt = (event.keysym.mod & KMOD_ALT) != 0;
    // Moved only now, because the shift test above still reads name.
    press.key = std::move(name);
    m_world.input().pushKey(std::move(press));
    return true;
}

// Unlike toScreen this needs no point size: (0.25, 0.25) in a window of 1600 x 1200 pixels becomes
// (400, 900).
bool InputBridge::handleFinger(const SDL_TouchFingerEvent& event)
{
    // Finger positions are 0..1 of the window, y down.
    glm::vec2 point(event.x * static_cast<float>(m_pixels.x), (1.0f - event.y) * static_cast<float>(m_pixels.y));
    const auto finger = static_cast<std::int64_t>(event.fingerId);
    if (event.type == SDL_FINGERDOWN)
        return m_pointer.fingerDown(finger, point);
    if (event.type == SDL_FINGERMOTION)
        return m_pointer.fingerMove(finger, point);
    // handle passes on three finger types, so what is left here is a finger going up.
    return m_pointer.fingerUp(finger, point);
}

bool InputBridge::handleWindow(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_world.setApplicationFocused(true);
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_world.setApplicationFocused(false);
        return true;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        // Minimising and hiding can both be reported for one action; the flag lets the first
        // through and drops the second.
        if (!m_paused) {
            m_paused = true;
            m_world.setApplicationPaused(true);
        }
        return true;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        // Lifts only a pause on record, so showing a window that was not paused leaves the World
        // alone.
        if (m_paused) {
            m_paused = false;
            m_world.setApplicationPaused(false);
        }
        return true;
    default:
        return false;
    }
}

}
