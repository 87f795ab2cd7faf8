// A play script reads line by line; a line that is not a command names its number and what is wrong.
#include "app/PlayScript.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// These tests hand script text straight to app::parsePlayScript and look at what comes back,
// either a list of commands or one error sentence. Good scripts are checked field by field, some
// of them through tables of single lines walked in a loop. Bad scripts go through a parameterised
// suite that compares the whole sentence, so rewording a message in the parser means changing it
// here too. No parse depends on an earlier one, so cases can be added or moved freely.
TEST(PlayScript, ReadsEveryCommandWithItsLineAndArguments)
{
    // The text has 19 lines but gives 17 commands, because the comment and the blank line give
    // none. It also mixes line ends: the tap-at line closes with a carriage return and a newline,
    // and the last line has no newline at all.
    auto script = app::parsePlayScript("# a comment\n"
                                       "frames 12\n"
                                       "\n"
                                       "wait 0.5   # half a second\n"
                                       "until-scene MainMenu\n"
                                       "until-scene MainGamePlay 4\n"
                                       "tap PlayButton\n"
                                       "tap \"Main Camera\"\n"
                                       "tap-at 540 1919.5\r\n"
                                       "controls\n"
                                       "back\n"
                                       "pause\n"
                                       "resume\n"
                                       "clock -86400\n"
                                       "autoplay\n"
                                       "expect Mode \"pro \\\"x\\\" \\\\\"\n"
                                       "expect-scene MainMenu\n"
                                       "screenshot shot#1.png\n"
                                       "quit");
    // This stops the test on a refused script and prints the parser's sentence, since there would
    // be no commands to look at below.
    ASSERT_TRUE(script) << script.error();
    const auto& c = script->commands;
    // The count has to stop the test when it is wrong, because the checks below index the vector
    // without a bounds check.
    ASSERT_EQ(c.size(), 17u);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[0].number, 12);
    EXPECT_EQ(c[1].verb, app::ScriptVerb::Wait);
    // Exact comparison works here because 0.5, like 1919.5 further down, has an exact binary form.
    EXPECT_EQ(c[1].number, 0.5);
    // The first until-scene gives no seconds and gets the default; the next one writes 4 and keeps
    // it.
    EXPECT_EQ(c[2].number, app::kDefaultUntilSceneSeconds);
    EXPECT_EQ(c[3].name, "MainGamePlay");
    EXPECT_EQ(c[3].number, 4);
    EXPECT_EQ(c[5].name, "Main Camera");
    EXPECT_EQ(c[6].verb, app::ScriptVerb::TapAt);
    EXPECT_EQ(c[6].number, 540);
    // The number comes out whole although a carriage return follows it in the script, so that
    // character is not taken as part of the word.
    EXPECT_EQ(c[6].second, 1919.5);
    EXPECT_EQ(c[11].number, -86400);
    EXPECT_EQ(c[13].name, "Mode");
    EXPECT_EQ(c[13].value, "pro \"x\" \\");
    EXPECT_EQ(c[15].name, "shot#1.png") << "a # inside a word is part of it";
    EXPECT_EQ(c[16].verb, app::ScriptVerb::Quit);
    EXPECT_EQ(c[16].line, 19);
}

// A key keeps its modifiers in one name, so ctrl+z stays a single word. Shown text goes into value
// while the object's name goes into name.
TEST(PlayScript, KeysAndShownTexts)
{
    // The compiler joins the two literals into one script: five lines in the first and one in the
    // second, which makes the six commands counted below.
    auto script = app::parsePlayScript("key ctrl+z\nkey shift+up\nkey f1\nkey plus\nexpect-text VerdictText Solvable\n"
                                       "expect-text VerdictReason \"no tap can ever reach 3 springs\"\n");
    ASSERT_TRUE(script) << script.error();
    const auto& c = script->commands;
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].verb, app::ScriptVerb::Key);
    EXPECT_EQ(c[0].name, "ctrl+z");
    EXPECT_EQ(c[2].name, "f1");
    EXPECT_EQ(c[4].verb, app::ScriptVerb::ExpectText);
    EXPECT_EQ(c[4].name, "VerdictText");
    EXPECT_EQ(c[4].value, "Solvable");
    // The quotes make seven words one argument; they are not kept in the value.
    EXPECT_EQ(c[5].value, "no tap can ever reach 3 springs");
}

// One line to parse, with the name and the text it must give.
struct TypedLine {
    const char* line;
    const char* name;
    const char* text;
};

TEST(PlayScript, TypeNamesItsInputAndTheWholeText)
{
    // The text stays text, so 42 is not turned into a number. An empty quoted text is accepted,
    // although an empty name is refused in the suite below. A # inside quotes belongs to the text,
    // while the one after a blank starts a comment.
    const TypedLine cases[] = {
        { "type DebugLevelInput 42", "DebugLevelInput", "42" },
        { "type DebugLevelInput \"\"   # clears it", "DebugLevelInput", "" },
        { "type \"Level input\" \"12 34\"", "Level input", "12 34" },
        { "type Field[2] \"#7\"", "Field[2]", "#7" },
    };
    for (const auto& c : cases) {
        // The loop runs many lines through the same checks, so the trace is what tells which line
        // failed.
        SCOPED_TRACE(c.line);
        auto script = app::parsePlayScript(c.line);
        ASSERT_TRUE(script) << script.error();
        ASSERT_EQ(script->commands.size(), 1u);
        EXPECT_EQ(script->commands[0].verb, app::ScriptVerb::Type);
        EXPECT_EQ(script->commands[0].name, c.name);
        EXPECT_EQ(script->commands[0].value, c.text);
    }
}

// One play-order line with the spawners it must list, in tapping order, and the seconds between
// taps.
struct OrderLine {
    const char* line;
    std::vector<int> order;
    double every;
};

TEST(PlayScript, PacedTapsNameTheirSpawners)
{
    // The order is a single argument, so several numbers need quotes. Blanks and tabs separate
    // them, and extra ones at either end are ignored. Without quotes, "4 2" means the order { 4 }
    // with 2 seconds between taps, not two taps.
    const OrderLine cases[] = {
        { "play-order \"3 6 7 1\"", { 3, 6, 7, 1 }, app::kDefaultPlayOrderSeconds },
        { "play-order \" 12\t2  99 \" 0.15   # the fastest paces", { 12, 2, 99 }, 0.15 },
        { "play-order 4 2", { 4 }, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto script = app::parsePlayScript(c.line);
        ASSERT_TRUE(script) << script.error();
        ASSERT_EQ(script->commands.size(), 1u);
        EXPECT_EQ(script->commands[0].verb, app::ScriptVerb::PlayOrder);
        EXPECT_EQ(script->commands[0].order, c.order);
        // 0.15 has no exact binary form, so this equality holds only while the parser rounds to
        // the same double as the compiler does.
        EXPECT_EQ(script->commands[0].number, c.every);
    }
    auto tap = app::parsePlayScript("tap-spawner 7");
    ASSERT_TRUE(tap) << tap.error();
    EXPECT_EQ(tap->commands[0].verb, app::ScriptVerb::TapSpawner);
    EXPECT_EQ(tap->commands[0].number, 7);
    // The spawner is kept twice, as the number 7 and as the word written in the script.
    EXPECT_EQ(tap->commands[0].name, "7");
}

// One refused script: a label for the case, the script, and the complete sentence expected.
struct BadLine {
    const char* name;
    const char* script;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadLine.
// Without it a failure would print the raw bytes of the struct instead of the label.
void PrintTo(const BadLine& c, std::ostream* os)
{
    *os << c.name;
}

class PlayScriptRefuses : public ::testing::TestWithParam<BadLine> { };

TEST_P(PlayScriptRefuses, NamingTheLine)
{
    auto script = app::parsePlayScript(GetParam().script);
    // The error is read next, so a script that was accepted by mistake must end the test here.
    ASSERT_FALSE(script);
    EXPECT_EQ(script.error(), GetParam().error);
}

// This case stands outside the table because BadLine holds plain C strings, which would end at the
// zero byte.
TEST(PlayScript, RefusesAZeroByteAsAnUnknownCommand)
{
    // The length is given by hand because of the zero byte: 8 characters for "frames 1", then the
    // newline, the zero and the x make 11.
    auto script = app::parsePlayScript(std::string_view("frames 1\n\0x", 11));
    ASSERT_FALSE(script);
    // The 67 counts the whole sentence with its zero byte, so it must change whenever the wording
    // does. The zero byte must come back inside the quoted word, not cut the message short.
    EXPECT_EQ(script.error(), std::string("script line 2: unknown command '\0x' (docs/qa.md lists the commands)", 67));
}

// Several cases sit just past a limit: 1000001 frames against 1000000, x at 1081 against 1080. The
// nan case matters because nan compares false with both ends of a range, so a check that only asks
// "too small or too large" would let it through. Labels should stay distinct, as GoogleTest needs
// a unique name for each test.
INSTANTIATE_TEST_SUITE_P(PlayScript, PlayScriptRefuses,
    ::testing::Values(
        BadLine { "unknown command", "frames 1\njump 3\n", "script line 2: unknown command 'jump' (docs/qa.md lists the commands)" },
        BadLine { "missing argument", "tap\n", "script line 1: 'tap' is written 'tap NAME'" },
        BadLine { "extra argument", "back now\n", "script line 1: 'back' is written 'back'" },
        BadLine { "frames not whole", "frames 1.5", "script line 1: the frame count must be a whole number from 0 to 1000000, not '1.5'" },
        BadLine { "frames too many", "frames 1000001", "script line 1: the frame count must be a whole number from 0 to 1000000, not '1000001'" },
        BadLine { "wait nan", "wait nan", "script line 1: the seconds to wait must be a number from 0 to 86400, not 'nan'" },
        BadLine { "wait negative", "wait -1", "script line 1: the seconds to wait must be a number from 0 to 86400, not '-1'" },
        BadLine { "until-scene too long", "until-scene MainMenu 1e9",
            "script line 1: the seconds to wait for the scene must be a number from 0 to 3600, not '1e9'" },
        BadLine { "tap-at off the canvas", "tap-at 1081 10", "script line 1: x must be a number from 0 to 1080, not '1081'" },
        BadLine { "tap-at inf", "tap-at 10 inf", "script line 1: y must be a number from 0 to 1920, not 'inf'" },
        BadLine { "clock absurd", "clock 1e12",
            "script line 1: the seconds to move the clock must be a number from -3155760000 to 3155760000, not '1e12'" },
        BadLine { "empty name", "tap \"\"", "script line 1: 'tap' needs a name that is not empty" },
        BadLine { "open quote", "tap \"Play", "script line 1: a quote is not closed" },
        BadLine { "quote glued", "tap \"Play\"Button", "script line 1: a quoted word must end at a blank" },
        BadLine { "bad escape", "tap \"a\\nb\"", "script line 1: a backslash in quotes must come before \" or \\" },
        BadLine { "expect without value", "expect MyLevel", "script line 1: 'expect' is written 'expect KEY VALUE'" },
        BadLine { "type without text", "type DebugLevelInput", "script line 1: 'type' is written 'type NAME TEXT'" },
        BadLine { "type with two words", "type DebugLevelInput 1 2", "script line 1: 'type' is written 'type NAME TEXT'" },
        BadLine { "type into no name", "type \"\" 12", "script line 1: 'type' needs a name that is not empty" },
        BadLine { "tap-spawner 0", "tap-spawner 0", "script line 1: the spawner must be a whole number from 1 to 99, not '0'" },
        BadLine { "tap-spawner by name", "tap-spawner SpringSpawner3", "script line 1: the spawner must be a whole number from 1 to 99, not 'SpringSpawner3'" },
        BadLine { "play-order of nothing", "play-order \"  \"", "script line 1: the order names no spawner (write it in quotes: play-order \"3 6 7 1\")" },
        BadLine { "play-order of a name", "play-order \"3 x 1\"", "script line 1: each tap of the order must be a whole number from 1 to 99, not 'x'" },
        BadLine { "play-order too fast", "play-order \"3 1\" 0.01", "script line 1: the seconds between taps must be a number from 0.05 to 60, not '0.01'" },
        BadLine { "play-order in two words", "play-order 3 6 7", "script line 1: 'play-order' is written 'play-order \"N N ...\" [SECONDS]'" },
        BadLine { "key without a key", "key", "script line 1: 'key' is written 'key KEY'" },
        BadLine { "key not named", "key escape",
            "script line 1: \"escape\" is not a key: a letter, a digit, f1 to f12, up, down, left, right, enter, tab, space, delete, home, end, "
            "pageup, pagedown, plus or minus, after ctrl+, shift+ or alt+ in that order" },
        BadLine { "modifiers out of order", "key shift+ctrl+z",
            "script line 1: \"shift+ctrl+z\" is not a key: a letter, a digit, f1 to f12, up, down, left, right, enter, tab, space, delete, home, "
            "end, pageup, pagedown, plus or minus, after ctrl+, shift+ or alt+ in that order" },
        BadLine { "f13", "key f13",
            "script line 1: \"f13\" is not a key: a letter, a digit, f1 to f12, up, down, left, right, enter, tab, space, delete, home, end, "
            "pageup, pagedown, plus or minus, after ctrl+, shift+ or alt+ in that order" },
        BadLine { "expect-text without text", "expect-text VerdictText", "script line 1: 'expect-text' is written 'expect-text NAME TEXT'" }),
    testing_support::ByName {});

}
