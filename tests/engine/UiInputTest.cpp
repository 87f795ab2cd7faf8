/*
 * Drives pointer presses, moves and releases through a headless world and checks whether the UI or
 * the world behind it receives them. The fixture lays elements on one canvas over a field that the
 * world picker returns for every point, so a press the UI lets through shows up in the field's
 * counts. Button clicks arrive at a shared counter by way of a bound action. Input takes effect as
 * the runner steps, while pick asks directly which element is on top at a point.
 */
#include "engine/HeadlessRunner.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTransition.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class TapRecorder final : public Component {
public:
    void onPointerDown() override { ++downs; }
    void onPointerUp() override { ++ups; }
    int downs { 0 };
    int ups { 0 };
};

// The action is registered under the name that button() binds to, so the two strings must stay
// equal. The buttons share this count; clickCount tells them apart.
class Counter final : public Component {
public:
    Counter() { expose("Count", [this] { ++count; }); }
    int count { 0 };
};

// A 1080 x 1920 screen (canvas scale 1), a field object the world picker always finds, and UI over it.
class UiInputTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and those below take the world or an
    // object made in it, so the world has to come first.
    World world;
    HeadlessRunner runner { world };
    std::shared_ptr<UiInput> ui = UiInput::install(world);
    GameObject& field = world.createObject("Field");
    TapRecorder& fieldTaps = field.addComponent<TapRecorder>();
    GameObject& canvasObject = world.createObject("Canvas");
    Canvas& canvas = canvasObject.addComponent<Canvas>();
    Counter& counter = world.createObject("Counter").addComponent<Counter>();

    void SetUp() override
    {
        world.input().setWorldPicker([this](glm::vec2) { return &field; });
        runner.step();
    }

    // Takes the centre in screen pixels and stores it as an offset from the canvas centre, so
    // (540, 400) becomes (0, -560). Under another parent this holds only if that parent is centred
    // on the screen too, as the button holding the icon is.
    GameObject& element(const char* name, GameObject& parent, glm::vec2 center, glm::vec2 size)
    {
        auto& object = world.createObject(name, parent);
        auto& rect = object.addComponent<UiRect>();
        rect.position = center - glm::vec2(540, 960);
        rect.size = size;
        return object;
    }
    UiButton& button(const char* name, glm::vec2 center, glm::vec2 size = { 200, 100 })
    {
        auto& object = element(name, canvasObject, center, size);
        object.addComponent<UiImage>();
        auto& b = object.addComponent<UiButton>();
        b.bind(counter, "Count");
        return b;
    }
};

}

TEST_F(UiInputTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton)
{
    UiButton& play = button("Play", { 540, 960 });
    UiButton& other = button("Other", { 540, 400 });
    struct Case {
        const char* what;
        glm::vec2 press, release;
        bool interactable;
        int clicks;
    };
    // Play covers x 440..640 and y 910..1010, Other covers y 350..450, and the point at y 700 lies
    // in neither.
    const Case cases[] = {
        { "inside both times", { 540, 960 }, { 600, 990 }, true, 1 },
        { "released outside", { 540, 960 }, { 540, 700 }, true, 0 },
        { "released on another button", { 540, 960 }, { 540, 400 }, true, 0 },
        { "pressed outside, released inside", { 540, 700 }, { 540, 960 }, true, 0 },
        { "not interactable", { 540, 960 }, { 540, 960 }, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play.interactable = c.interactable;
        // The count runs on through the cases, so each one is judged by its difference. A click
        // wrongly given to Other would show here too.
        int before = counter.count;
        runner.pressAt(c.press);
        runner.releaseAt(c.release);
        EXPECT_EQ(counter.count - before, c.clicks);
        // The pressed state must end with the release even when no click came of it.
        EXPECT_FALSE(play.pressed());
    }
    EXPECT_EQ(other.clickCount(), 0u);
}

TEST_F(UiInputTest, APanelShrinkingAwayLetsATapReachWhatItUncovers)
{
    UiButton& under = button("Under", { 540, 960 });
    // Made after the button, so it lies above it, and it fills the whole screen.
    auto& panel = element("Panel", canvasObject, { 540, 960 }, { 1080, 1920 });
    panel.addComponent<UiImage>();
    auto& transition = panel.addComponent<UiTransition>();
    runner.stepSeconds(0.5);
    EXPECT_EQ(ui->pick({ 540, 960 }), &panel) << "shown, the panel takes the press";
    transition.hide();
    runner.step();
    // The tap proves something only while the panel is still on its way out, so the test stops
    // here if the hiding has already ended.
    ASSERT_EQ(transition.state(), UiTransition::State::Hiding);
    runner.tapAt({ 540, 960 });
    EXPECT_EQ(under.clickCount(), 1u) << "the tap right after the close reaches the button under it";
}

TEST_F(UiInputTest, UiHitSwallowsTheWorldTapAndAMissReachesTheWorld)
{
    button("OverCollider", { 540, 960 });
    runner.tapAt({ 540, 960 });
    EXPECT_EQ(fieldTaps.downs, 0);
    EXPECT_EQ(fieldTaps.ups, 0);
    EXPECT_EQ(counter.count, 1);

    // Outside the button, which starts at x 440, so the field gets both the press and the release.
    runner.tapAt({ 100, 100 });
    EXPECT_EQ(fieldTaps.downs, 1);
    EXPECT_EQ(fieldTaps.ups, 1);
    EXPECT_EQ(counter.count, 1);

    // A plain panel image takes the press too; a text that is not a raycast target lets it through.
    auto& panel = element("Panel", canvasObject, { 200, 200 }, { 300, 300 });
    panel.addComponent<UiImage>();
    auto& label = element("Label", canvasObject, { 800, 200 }, { 300, 300 });
    label.addComponent<UiText>().text = "hello";
    runner.tapAt({ 200, 200 });
    EXPECT_EQ(fieldTaps.downs, 1);
    // The label covers x 650..950 and y 50..350, so the tap does hit its rectangle and still
    // passes through.
    runner.tapAt({ 800, 200 });
    EXPECT_EQ(fieldTaps.downs, 2);
}

TEST_F(UiInputTest, HiddenOrNonTargetElementsAreNotPicked)
{
    UiButton& b = button("Play", { 540, 960 });
    b.gameObject().setActive(false);
    runner.tapAt({ 540, 960 });
    EXPECT_EQ(fieldTaps.downs, 1);
    b.gameObject().setActive(true);
    b.getComponent<UiImage>()->raycastTarget = false;
    // The button itself still counts as a target, so the world stays untouched.
    runner.tapAt({ 540, 960 });
    EXPECT_EQ(fieldTaps.downs, 1);
    EXPECT_EQ(counter.count, 1);
}

TEST_F(UiInputTest, TopmostElementWinsBySortOrderThenHierarchy)
{
    UiButton& first = button("First", { 540, 960 });
    UiButton& second = button("Second", { 540, 960 });
    runner.tapAt({ 540, 960 });
    EXPECT_EQ(first.clickCount(), 0u);
    EXPECT_EQ(second.clickCount(), 1u);

    // A second canvas drawn above (higher sort order), even though it comes first in the scene.
    auto& overlayObject = world.createObject("Overlay");
    // Put first among the roots, the overlay would lose by hierarchy, so only its sort order can
    // bring it to the top.
    overlayObject.transform().setSiblingIndex(0);
    overlayObject.addComponent<Canvas>().setSortOrder(5);
    auto& cover = element("Cover", overlayObject, { 540, 960 }, { 400, 400 });
    cover.addComponent<UiImage>();
    runner.tapAt({ 540, 960 });
    // The cover has no button, yet it takes the tap, so the count below it stays at 1.
    EXPECT_EQ(second.clickCount(), 1u);
    EXPECT_EQ(ui->pick({ 540, 960 }), &cover);

    overlayObject.getComponent<Canvas>()->setSortOrder(-1);
    // No step runs after the sort order changes: pick must use the new order at once.
    EXPECT_EQ(ui->pick({ 540, 960 }), &second.gameObject());
}

TEST_F(UiInputTest, PressOnAChildImageGoesToTheButtonAbove)
{
    UiButton& b = button("Play", { 540, 960 }, { 400, 200 });
    // The icon is the topmost hit but has no button of its own, so the press has to climb to its
    // parent.
    auto& icon = element("Icon", b.gameObject(), { 540, 960 }, { 80, 80 });
    icon.addComponent<UiImage>();
    runner.pressAt({ 540, 960 });
    EXPECT_TRUE(b.pressed());
    runner.releaseAt({ 540, 960 });
    EXPECT_EQ(b.clickCount(), 1u);
}

TEST_F(UiInputTest, SliderFollowsTheDrag)
{
    auto& object = element("Volume", canvasObject, { 540, 960 }, { 800, 60 });
    auto& slider = object.addComponent<UiSlider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    std::vector<float> seen;
    slider.onValueChanged.push_back([&](float v) { seen.push_back(v); });
    // The track runs from x 140 to 940: 340 is a quarter of the way, giving 2.5, and 740 is three
    // quarters, giving 7.5. The drag goes on outside the rectangle, where y is ignored and x 2000
    // is held at the maximum.
    world.input().pushPointerDown({ 340, 960 });
    world.input().pushPointerMove({ 740, 2000 });
    world.input().pushPointerMove({ 2000, 960 });
    world.input().pushPointerUp({ 2000, 960 });
    runner.step();
    // All four events were queued for one step, yet each change of value is reported in order. The
    // release repeats the last x and adds no entry.
    EXPECT_EQ(seen, (std::vector<float> { 2.5f, 7.5f, 10.0f }));
    EXPECT_EQ(fieldTaps.downs, 0);
    // A move after the release no longer drags.
    world.input().pushPointerMove({ 140, 960 });
    runner.step();
    EXPECT_FLOAT_EQ(slider.value(), 10.0f);
}
