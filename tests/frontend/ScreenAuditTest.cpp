// The screen audit on small screens made to show one fault each, drawn by the real renderer offscreen at the
// reference canvas (1080 x 1920): each fault is found, named with the object's path, and a well-made card
// passes with none.
#include "frontend/Renderer.h"
#include "frontend/ScreenAudit.h"
#include "frontend/Window.h"

#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiStack.h"
#include "engine/ui/UiText.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Builds small UI screens under one Canvas, has frontend::auditScreen judge them through a real
// renderer in an offscreen window, and asserts on the faults that come back. The fixture's helpers
// add dark boxes, green buttons and white texts to the world; audit() runs the audit on what is
// there at that moment, and listed() turns the result into the failure message. Positions and
// sizes are in reference pixels, because window, world and audit all use 1080 x 1920. A last test
// checks the contrast formula alone, without window or world.
constexpr glm::vec4 kDark { 0.1f, 0.1f, 0.2f, 1 };
// White on this green has a contrast of about 5.9:1, and on kDark about 17:1, so the helpers'
// white labels bring no contrast fault into a case about something else.
constexpr glm::vec4 kGreen { 0.1f, 0.45f, 0.2f, 1 };

// The members are public because the case lambdas reach them through a ScreenAuditTest&; protected
// members could not be used that way from the class TEST_F derives.
class ScreenAuditTest : public ::testing::Test {
public:
    void SetUp() override
    {
        frontend::WindowOptions options;
        options.width = 1080;
        options.height = 1920;
        auto opened = frontend::Window::open(options, true);
        // A fatal failure here makes GoogleTest skip the test body, so audit() does not run with
        // the null renderer this early return leaves behind.
        ASSERT_TRUE(testing_support::succeeded(opened));
        window = std::move(opened).value();
        renderer = std::make_unique<frontend::Renderer>();
        canvas.addComponent<Canvas>();
    }

    GameObject& box(const char* name, GameObject& parent, glm::vec2 at, glm::vec2 size, glm::vec4 color = kDark)
    {
        auto& object = uiObject(world, name, parent, { 0.5f, 0.5f }, at, size);
        object.addComponent<UiImage>().color = color;
        return object;
    }
    // The label is a child with the button's own size, so a label too long for the button shows up
    // as a fault of the text, under the path of the button plus "/Label".
    UiButton& button(const char* name, GameObject& parent, glm::vec2 at, glm::vec2 size, const char* label = "Go")
    {
        GameObject& object = box(name, parent, at, size, kGreen);
        auto& text = uiText(world, "Label", object, label, 48, { 0, 0 }, size);
        text.color = { 1, 1, 1, 1 };
        return object.addComponent<UiButton>();
    }
    UiText& text(const char* name, GameObject& parent, glm::vec2 at, glm::vec2 size, const char* words, float fontSize = 48)
    {
        UiText& t = uiText(world, name, parent, words, fontSize, at, size);
        t.color = { 1, 1, 1, 1 };
        return t;
    }

    std::vector<frontend::AuditFault> audit() { return frontend::auditScreen(world, *renderer, { 1080, 1920 }).faults; }

    // Members are destroyed in reverse order, so the renderer goes before the window it draws in.
    // The canvas reference is taken from world, which therefore has to be declared before it.
    std::unique_ptr<frontend::Window> window;
    std::unique_ptr<frontend::Renderer> renderer;
    World world { WorldSettings { .screenSize = { 1080, 1920 } } };
    GameObject& canvas = world.createObject("Canvas");
};

std::string listed(const std::vector<frontend::AuditFault>& faults)
{
    std::string all;
    for (const auto& fault : faults)
        all += "\n  " + fault.line();
    return all.empty() ? " none" : all;
}

}

TEST_F(ScreenAuditTest, AWellMadeCardHasNoFault)
{
    // The height is passed as 0 and left to fitContent. Padding of 50 on both sides leaves 800 of
    // the 900 width, exactly what the widest children take. The children get no position of their
    // own, as the stack places them.
    UiStack& card = uiStack(world, "Card", canvas, UiAxis::Vertical, { 900, 0 }, 40);
    card.fitContent = true;
    card.padding = UiPadding::all(50);
    card.gameObject().addComponent<UiImage>().color = kDark;
    text("Title", card.gameObject(), {}, { 800, 110 }, "Out of room!", 84);
    text("Body", card.gameObject(), {}, { 800, 130 }, "Continue with 20 more seconds, or try the level again.", 48);
    button("Primary", card.gameObject(), {}, { 800, 160 }, "Continue");
    button("Quiet", card.gameObject(), {}, { 500, 110 }, "No thanks");
    auto faults = audit();
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST_F(ScreenAuditTest, EachFaultIsFoundAndNamed)
{
    struct Case {
        const char* name;
        std::function<void(ScreenAuditTest&)> make;
        const char* kind;
        const char* object;
    };
    // Each case looks for one fault by kind and object path and tolerates others beside it. The
    // edge button is centred 500 right of the middle and reaches 500 + 150 = 650, past the half
    // width of 540.
    const Case cases[] = {
        { "two buttons on top of each other",
            [](ScreenAuditTest& t) {
                t.button("A", t.canvas, { 0, 0 }, { 400, 150 });
                // A covers x -200 to 200 and y -75 to 75, B x -100 to 300 and y -15 to 135, so
                // they share an area of 300 x 90.
                t.button("B", t.canvas, { 100, 60 }, { 400, 150 });
            },
            "overlap", "Canvas/A" },
        { "a button too small for a finger", [](ScreenAuditTest& t) { t.button("Tiny", t.canvas, { 0, 0 }, { 200, 60 }); }, "tap target",
            "Canvas/Tiny" },
        { "a button past the screen's edge", [](ScreenAuditTest& t) { t.button("Edge", t.canvas, { 500, 0 }, { 300, 150 }); }, "off screen",
            "Canvas/Edge" },
        { "a text that cannot fit its box",
            [](ScreenAuditTest& t) { t.text("Long", t.canvas, { 0, 0 }, { 200, 40 }, "Fifteen minutes of unlimited hearts"); }, "spill",
            "Canvas/Long" },
        { "grey text on grey",
            [](ScreenAuditTest& t) {
                GameObject& back = t.box("Back", t.canvas, { 0, 0 }, { 600, 200 }, { 0.55f, 0.55f, 0.55f, 1 });
                // Light grey on mid grey comes to a contrast of about 1.8:1.
                t.text("Faint", back, { 0, 0 }, { 500, 100 }, "Level 12").color = { 0.75f, 0.75f, 0.75f, 1 };
            },
            "contrast", "Canvas/Back/Faint" },
        { "a text a later button lies over",
            [](ScreenAuditTest& t) {
                t.text("Under", t.canvas, { 0, 0 }, { 600, 80 }, "15 min of free hearts");
                // Made after the text, the button is drawn over it. It spans y -45 to 105 and the
                // text only -40 to 40, so the text is hidden whole, yet this counts as a fault
                // because the button is not marked as an overlay.
                t.button("Over", t.canvas, { 0, 30 }, { 600, 150 });
            },
            "covered", "Canvas/Under" },
        { "a price half on its tile",
            [](ScreenAuditTest& t) {
                GameObject& tile = t.box("Tile", t.canvas, { 0, 0 }, { 240, 200 });
                // The tile ends at y -100 and the price spans -130 to -70, so its lower half hangs
                // outside.
                t.text("Price", tile, { 0, -100 }, { 200, 60 }, "100");
            },
            "straddles", "Canvas/Tile/Price" },
        { "a stack too short for what it holds",
            [](ScreenAuditTest& t) {
                // Two buttons of 200 need 400 even without the gap, and the column is 300 high.
                UiStack& column = uiStack(t.world, "Column", t.canvas, UiAxis::Vertical, { 600, 300 }, 20);
                t.button("First", column.gameObject(), {}, { 500, 200 });
                t.button("Second", column.gameObject(), {}, { 500, 200 });
            },
            "overflow", "Canvas/Column/First" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The child list is copied first, so the loop does not walk a list that destroying its
        // objects may change. The canvas itself stays, since the fixture and the next case keep
        // using it.
        for (Transform* child : std::vector<Transform*>(canvas.transform().children()))
            world.destroy(child->gameObject());
        world.step(0.016f);
        c.make(*this);
        auto faults = audit();
        bool found = false;
        for (const auto& fault : faults)
            found = found || (fault.kind == c.kind && fault.object == c.object);
        EXPECT_TRUE(found) << "expected " << c.kind << " on " << c.object << "; found:" << listed(faults);
    }
}

TEST_F(ScreenAuditTest, OnlyWhatLiesOverTheTopDimmingLayerIsJudged)
{
    // A broken screen under a panel's backdrop is not what the player looks at; the panel on it is.
    button("A", canvas, { 0, 0 }, { 400, 150 });
    button("B", canvas, { 100, 60 }, { 400, 150 });
    auto& layer = world.createObject("Panel", canvas);
    layer.addComponent<UiRect>().fillParent();
    layer.addComponent<UiImage>().color = { 0, 0, 0, 0.6f };
    // The layer combines a dimming image over the whole parent with a canvas of a higher sort
    // order. A and B below overlap just as in the overlap case, so a fault here would mean they
    // were still judged.
    layer.addComponent<Canvas>().setSortOrder(10);
    button("Ok", layer, { 0, -300 }, { 400, 150 }, "OK");
    auto faults = audit();
    EXPECT_TRUE(faults.empty()) << listed(faults);
    // Only Ok is counted; A and B under the layer are left out of the controls as well.
    EXPECT_EQ(frontend::auditScreen(world, *renderer, { 1080, 1920 }).controls, 1);
}

TEST_F(ScreenAuditTest, ATextAnOpaqueMarkHidesWholeIsNotJudged)
{
    // A claimed day: its texts under the mark laid over the tile are out of sight on purpose. Half a mark over
    // them is a fault, and so is a mark that lets them show through (a plain image over a text, whole or not,
    // is one too: see "a text a later button lies over").
    GameObject& tile = box("Tile", canvas, { 0, 0 }, { 300, 300 }, { 0.2f, 0.4f, 0.9f, 1 });
    text("Day", tile, { 0, 60 }, { 260, 70 }, "Day 1");
    GameObject& mark = box("Mark", tile, { 0, 0 }, { 300, 300 }, kGreen);
    mark.getComponent<UiRect>()->overlay = true;
    auto faults = audit();
    EXPECT_TRUE(faults.empty()) << listed(faults);

    struct Case {
        const char* name;
        glm::vec2 at, size;
        float alpha;
    };
    // Both cases set position, size and alpha, so nothing carries over from the one before. The
    // half mark spans y -70 to 70 and the text 25 to 95, which leaves its top 25 pixels in view;
    // the other covers it whole but at alpha 0.6.
    for (const Case& c : { Case { "half over", { 0, 0 }, { 300, 140 }, 1.0f }, Case { "see-through", { 0, 0 }, { 300, 300 }, 0.6f } }) {
        SCOPED_TRACE(c.name);
        mark.getComponent<UiRect>()->position = c.at;
        mark.getComponent<UiRect>()->size = c.size;
        mark.getComponent<UiImage>()->color.a = c.alpha;
        faults = audit();
        bool covered = false;
        for (const auto& fault : faults)
            covered = covered || (fault.kind == "covered" && fault.object == "Canvas/Tile/Day");
        EXPECT_TRUE(covered) << listed(faults);
    }
}

TEST(ContrastRatio, FollowsTheStandardsFormula)
{
    // The extremes give (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1. The last check
    // passes the darker colour first, so the argument order must not matter.
    EXPECT_NEAR(frontend::contrastRatio({ 1, 1, 1 }, { 0, 0, 0 }), 21.0f, 0.01f);
    EXPECT_NEAR(frontend::contrastRatio({ 0.5f, 0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f }), 1.0f, 0.001f);
    // #777777 on white is the usual example just under 4.5:1.
    EXPECT_NEAR(frontend::contrastRatio({ 119 / 255.0f, 119 / 255.0f, 119 / 255.0f }, { 1, 1, 1 }), 4.48f, 0.02f);
}
