// Text inputs: what typing keeps (whole printable UTF-8 characters, within the limit), and the keyboard focus
// a press gives and takes, through the real input phase.
#include "engine/HeadlessRunner.h"
#include "engine/TextEditing.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct TypedCase {
    const char* what;
    std::string typed;
    std::string kept;
};

TEST(TextEditing, TypingKeepsWholePrintableCharactersOnly)
{
    // Some literals are split because a hexadecimal escape takes in every hexadecimal digit that
    // follows: without the split, the "b" after \x7F would become part of the escape. Rejected
    // bytes vanish without a replacement and their neighbours close up, so "1\n2\t3\r" gives
    // "123".
    const TypedCase cases[] = {
        { "plain", "Level 12", "Level 12" },
        { "two-byte letters", "n\xC3\xA9", "n\xC3\xA9" },
        { "a four-byte emoji", "\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!" },
        { "line breaks and tabs", "1\n2\t3\r", "123" },
        { "delete and a C1 control", "a\x7F" "b\xC2\x85" "c", "abc" },
        { "a stray continuation byte", "4\x80" "2", "42" },
        { "a lead byte cut short", "7\xC3", "7" },
        { "an overlong slash", "a\xC0\xAF" "b", "ab" },
        { "a surrogate half", "x\xED\xA0\x80y", "xy" },
        { "beyond U+10FFFF", "\xF4\x90\x80\x80z", "z" },
        { "bytes that are never UTF-8", "\xFF\xFE" "ok", "ok" },
        { "nothing", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(printableCharacters(c.typed), c.kept);
    }
}

// Both results start from the same text, so the erase is not applied to what was typed: "12" with
// "34" typed gives "1234", and "12" with one character erased gives "1".
struct EditCase {
    const char* what;
    std::string text;
    std::string typed;
    std::size_t limit;
    std::string typedResult;
    std::string erasedResult;
};

TEST(TextEditing, LimitAndEraseCountCharactersNotBytes)
{
    // A limit of 0 means no limit. In the two-letter case one letter is already there, so only one
    // of the two typed fits: the result is two characters, though four bytes long.
    const EditCase cases[] = {
        { "no limit", "12", "34", 0, "1234", "1" },
        { "the limit cuts the typing", "12", "345", 3, "123", "1" },
        { "already at the limit", "abc", "d", 3, "abc", "ab" },
        { "two-byte letters under a limit of two", "\xC3\xA9", "\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9", "" },
        { "an emoji is erased whole", "a\xF0\x9F\x98\x80", "", 0, "a\xF0\x9F\x98\x80", "a" },
        { "erasing nothing", "", "", 0, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(withTyped(c.text, c.typed, c.limit), c.typedResult);
        EXPECT_EQ(withoutLastCharacter(c.text), c.erasedResult);
    }
}

// A 1080 x 1920 screen with two inputs and a button on one canvas.
class TextInputTest : public ::testing::Test {
protected:
    // The members are built in this order, each from one before it: the runner and the canvas
    // object need the world, and the canvas needs its object.
    World world;
    HeadlessRunner runner { world };
    GameObject& canvasObject = world.createObject("Canvas");
    Canvas& canvas = canvasObject.addComponent<Canvas>();

    // Builds an input centred on a screen point, with its text in a child object that fills it.
    // The reference is good until the input's object is destroyed.
    UiTextInput& input(const char* name, glm::vec2 center)
    {
        auto& object = world.createObject(name, canvasObject);
        auto& rect = object.addComponent<UiRect>();
        // Positions count from the middle of the screen, so the point (540, 600) becomes (0,
        // -360).
        rect.position = center - glm::vec2(540, 960);
        rect.size = { 400, 100 };
        object.addComponent<UiImage>();
        auto& field = object.addComponent<UiTextInput>();
        auto& shown = world.createObject("Text", object);
        shown.addComponent<UiRect>().fillParent();
        field.textDisplay = shown.addComponent<UiText>();
        field.placeholder = "Type here";
        return field;
    }

    // A failed ASSERT returns from this helper only, so the test that called it goes on after a
    // tap that did not land.
    void tap(GameObject& object)
    {
        ASSERT_TRUE(runner.tapObject(object).ok());
    }
    // Pushing only queues the text; the step runs the input phase that hands it to whichever input
    // has the focus.
    void type(const std::string& text)
    {
        world.input().pushText(text);
        runner.step();
    }
    // All the erasures are queued first and handled in one step.
    void erase(int times)
    {
        for (int i = 0; i < times; ++i)
            world.input().pushEraseBack();
        runner.step();
    }
};

}

TEST_F(TextInputTest, APressGivesTheFocusAndTypingGoesToThatInputOnly)
{
    UiTextInput& first = input("First", { 540, 600 });
    UiTextInput& second = input("Second", { 540, 1200 });
    runner.step();
    EXPECT_EQ(first.textDisplay->text, "Type here") << "the placeholder while empty and not focused";

    // Text typed without a focus is dropped and not saved up: after the tap below, the display
    // shows the caret alone.
    type("lost");
    EXPECT_EQ(first.text(), "") << "typing before any press reaches no input";

    tap(first.gameObject());
    EXPECT_TRUE(first.focused());
    EXPECT_EQ(first.textDisplay->text, "|") << "the caret, not the placeholder, once focused";
    // "12" loses its last character and gains "5", giving "15". The caret is added to the display
    // only and never becomes part of text().
    type("12");
    erase(1);
    type("5");
    EXPECT_EQ(first.text(), "15");
    EXPECT_EQ(first.textDisplay->text, "15|");

    tap(second.gameObject());
    EXPECT_FALSE(first.focused());
    EXPECT_TRUE(second.focused());
    type("7");
    EXPECT_EQ(first.text(), "15");
    EXPECT_EQ(first.textDisplay->text, "15");
    EXPECT_EQ(second.text(), "7");

    // The second input reaches from 1150 to 1250 down the screen, so this point is clear of both
    // inputs.
    runner.tapAt({ 540, 1800 }); // on nothing
    type("8");
    EXPECT_FALSE(second.focused());
    EXPECT_EQ(second.text(), "7") << "a press elsewhere takes the focus away";
}

TEST_F(TextInputTest, AnInputThatCannotTakeTypingDropsIt)
{
    struct Case {
        const char* what;
        void (*spoil)(UiTextInput&);
    };
    const Case cases[] = {
        { "deactivated", [](UiTextInput& f) { f.gameObject().setActive(false); } },
        { "disabled", [](UiTextInput& f) { f.setEnabled(false); } },
        { "not interactable", [](UiTextInput& f) { f.interactable = false; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round makes its own input at the same spot and destroys it at the end, so no
        // earlier one lies in the way of the next tap.
        UiTextInput& field = input(c.what, { 540, 960 });
        runner.step();
        tap(field.gameObject());
        // Proves that the input had the focus and took typing before it was spoiled; otherwise an
        // input that never worked would pass as well.
        type("3");
        c.spoil(field);
        runner.step();
        type("4");
        // Nor does a press on it give it the focus again (where a finger can reach it at all).
        (void)runner.tapObject(field.gameObject());
        type("5");
        // Neither the "4" typed after the change nor the "5" typed after the second tap arrives,
        // and the earlier "3" is not lost.
        EXPECT_EQ(field.text(), "3");
        EXPECT_FALSE(field.focused());
        world.destroy(field.gameObject());
        runner.step();
    }
}

TEST_F(TextInputTest, TheLimitAndTheListenersSeeWhatWasKept)
{
    UiTextInput& field = input("Level", { 540, 960 });
    field.characterLimit = 3;
    std::vector<std::string> told;
    field.onValueChanged.push_back([&](const std::string& text) { told.push_back(text); });
    runner.step();
    tap(field.gameObject());
    // The line break is dropped first and the limit then cuts "1234" to "123", so listeners hear
    // one change for the whole push. The erase gives "12", and the control character leaves the
    // text as it was.
    type("12\n34");
    erase(1);
    type("\x01");
    EXPECT_EQ(field.text(), "12");
    EXPECT_EQ(told, (std::vector<std::string> { "123", "12" })) << "a change that keeps nothing tells nobody";
    field.setText("98765");
    EXPECT_EQ(field.text(), "987") << "set from code as typing would";
}
