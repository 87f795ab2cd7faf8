/*
 * Feeds hand-made SDL events to the input bridge and checks what the World makes of them. Pointer
 * events travel from the bridge into the World's input, and from there to a UI button or to the
 * box collider behind it, whose recorder counts what arrives. Key, focus, minimise and quit events
 * are checked on the World's input, the recorder or the World itself. Most tests go through
 * send(), which handles one event and then steps one frame, so results are read after the step.
 */
#include "frontend/InputBridge.h"

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Recorder final : public Component {
public:
    // Sits on the box, so these counts tell whether a tap got past the button to the collider.
    void onPointerDown() override { ++downs; }
    void onPointerUp() override { ++ups; }
    void onApplicationFocus(bool focused) override { focus.push_back(focused); }
    void onApplicationPause(bool paused) override { pause.push_back(paused); }
    int downs { 0 };
    int ups { 0 };
    // The full sequence is kept rather than the last value, so a notification delivered twice is
    // noticed.
    std::vector<bool> focus;
    std::vector<bool> pause;
};

// Coordinates are window points with y down. The default device id stands for a real mouse;
// passing SDL_TOUCH_MOUSEID makes the event look like one SDL derives from a touch.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0)
{
    SDL_Event e {};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Unlike the mouse, x and y are fractions of the window from 0 to 1, with y down.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e {};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event window(Uint8 what)
{
    SDL_Event e {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// A 540 x 960 pixel screen shown in a 270 x 480 point window (a 2x high-DPI screen). A box collider fills
// the middle of the view; a button covers only the screen's centre.
class InputBridgeTest : public ::testing::Test {
protected:
    World world { { .screenSize = { 540, 960 } } };
    frontend::InputBridge bridge { world };
    std::shared_ptr<UiInput> ui = UiInput::install(world);
    GameObject& box = world.createObject("Box");
    Recorder& boxTaps = box.addComponent<Recorder>();
    // Null until SetUp adds the component.
    UiButton* button = nullptr;

    void SetUp() override
    {
        // Window points first, then screen pixels; the ratio between them gives the factor of 2
        // used in the tests.
        bridge.setSizes({ 270, 480 }, { 540, 960 });
        auto& camera = world.createObject("Camera");
        camera.setTag("MainCamera");
        camera.transform().setPosition({ 0, 0, -10 });
        camera.addComponent<Camera>();
        box.addComponent<BoxCollider>().setSize({ 6, 6, 1 });
        auto& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        auto& b = world.createObject("Button", canvas);
        b.addComponent<UiRect>().size = { 200, 200 };
        b.addComponent<UiImage>();
        button = &b.addComponent<UiButton>();
        world.step(1.0f / 60);
    }
    void send(const SDL_Event& e)
    {
        bridge.handle(e);
        world.step(1.0f / 60);
    }
};

}

// x is 10 * 2 = 20. y is scaled and then flipped: 960 - 20 * 2 = 920.
TEST_F(InputBridgeTest, PointsBecomePixelsWithYUp)
{
    glm::vec2 p = bridge.toScreen(10, 20);
    EXPECT_FLOAT_EQ(p.x, 20);
    EXPECT_FLOAT_EQ(p.y, 920);
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    EXPECT_EQ(world.input().pointerPosition(), glm::vec2(20, 920));
    send(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)); // ignored: the mouse holds the pointer
    send(mouse(SDL_MOUSEBUTTONUP, 10, 20));
    // The finger from above was never lifted, so a bridge that had accepted it could still report
    // a held pointer here.
    EXPECT_FALSE(world.input().pointerHeld());
}

TEST_F(InputBridgeTest, ButtonOverAColliderSwallowsTheTapAndTheColliderGetsTheRest)
{
    // Screen centre, 135 x 240 points: on the button.
    send(mouse(SDL_MOUSEBUTTONDOWN, 135, 240));
    send(mouse(SDL_MOUSEBUTTONUP, 135, 240));
    EXPECT_EQ(button->clickCount(), 1u);
    EXPECT_EQ(boxTaps.downs, 0);

    // Off the button but still over the box.
    send(mouse(SDL_MOUSEBUTTONDOWN, 135, 300));
    send(mouse(SDL_MOUSEBUTTONUP, 135, 300));
    EXPECT_EQ(boxTaps.downs, 1);
    EXPECT_EQ(boxTaps.ups, 1);
    EXPECT_EQ(button->clickCount(), 1u);
}

TEST_F(InputBridgeTest, FirstFingerIsThePointerAndTouchMadeMouseEventsAreDropped)
{
    send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // SDL's mouse copy of the first finger's touch. Counted as a press of its own, it could
    // disturb the single click expected below.
    send(mouse(SDL_MOUSEBUTTONDOWN, 135, 240, SDL_TOUCH_MOUSEID));
    send(finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f));
    // Lifting the second finger must not release the button, which the first finger still holds.
    send(finger(SDL_FINGERUP, 2, 0.1f, 0.1f));
    EXPECT_TRUE(button->pressed());
    send(finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    send(mouse(SDL_MOUSEBUTTONUP, 135, 240, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(button->clickCount(), 1u);
    EXPECT_EQ(boxTaps.downs, 0);
    // A finger at 0.5, 0.6 of the window lands at pixel y 960 * 0.4 = 384: over the box, below the button.
    send(finger(SDL_FINGERDOWN, 3, 0.5f, 0.6f));
    EXPECT_NEAR(world.input().pointerPosition().x, 270, 1e-3f);
    EXPECT_NEAR(world.input().pointerPosition().y, 384, 1e-3f);
    EXPECT_EQ(boxTaps.downs, 1);
}

TEST_F(InputBridgeTest, BackKeyFocusAndMinimiseReachTheWorld)
{
    // Escape on a keyboard and the Back key on Android mean the same. The press lasts one frame:
    // visible after the step inside send(), gone after the next.
    for (SDL_Keycode key : { SDLK_ESCAPE, SDLK_AC_BACK }) {
        SDL_Event e {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        send(e);
        EXPECT_TRUE(world.input().backPressed());
        world.step(1.0f / 60);
        EXPECT_FALSE(world.input().backPressed());
    }
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    send(window(SDL_WINDOWEVENT_MINIMIZED));
    // Minimised and hidden both mean paused, but the World is told once: the expected list has a
    // single true, followed by a single false on restore.
    send(window(SDL_WINDOWEVENT_HIDDEN));
    send(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(boxTaps.focus, (std::vector<bool> { false, true }));
    EXPECT_EQ(boxTaps.pause, (std::vector<bool> { true, false }));
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    // Handled without a step, so the quit request must be set by the bridge at once.
    bridge.handle(quit);
    EXPECT_TRUE(world.quitRequested());
}

// The keys the game names become key presses with the modifiers held, spelled as play scripts spell them;
// a plus is the same press whether the keyboard needs shift for it or not; keys without a name are not the game's.
TEST_F(InputBridgeTest, KeysBecomeKeyPressesSpelledAsScriptsSpellThem)
{
    struct Pressed {
        SDL_Keycode key;
        Uint16 mod;
        const char* spelled;
    };
    // Left and right modifiers are alike, the GUI key counts as ctrl, and ctrl is written before
    // shift. The keypad's Enter is spelled like the main one, and shift with equals gives "plus"
    // without a "shift+" in front.
    const Pressed presses[] = {
        { SDLK_z, KMOD_LCTRL, "ctrl+z" },
        { SDLK_z, KMOD_LCTRL | KMOD_RSHIFT, "ctrl+shift+z" },
        { SDLK_s, KMOD_LGUI, "ctrl+s" },
        { SDLK_UP, KMOD_LSHIFT, "shift+up" },
        { SDLK_7, KMOD_NONE, "7" },
        { SDLK_F1, KMOD_NONE, "f1" },
        { SDLK_KP_ENTER, KMOD_NONE, "enter" },
        { SDLK_EQUALS, KMOD_LSHIFT, "plus" },
        { SDLK_DELETE, KMOD_LALT, "alt+delete" },
    };
    for (const Pressed& p : presses) {
        SDL_Event e {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = p.key;
        e.key.keysym.mod = p.mod;
        // Calls the bridge directly because its return value matters here: true says the key was
        // taken.
        EXPECT_TRUE(bridge.handle(e)) << p.spelled;
        world.step(1.0f / 60);
        // Exactly one entry also shows that the previous row's press did not linger into this
        // frame.
        ASSERT_EQ(world.input().keysPressed().size(), 1u) << p.spelled;
        EXPECT_EQ(world.input().keysPressed().front().text(), p.spelled);
    }
    SDL_Event unnamed {};
    unnamed.type = SDL_KEYDOWN;
    unnamed.key.keysym.sym = SDLK_CAPSLOCK;
    // Caps Lock has no name in the game, so the bridge declines it and no press reaches the World.
    EXPECT_FALSE(bridge.handle(unnamed));
    world.step(1.0f / 60);
    EXPECT_TRUE(world.input().keysPressed().empty());
}
