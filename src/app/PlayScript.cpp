/*
 * Turns the text of a play script into a list of checked commands, or into one error sentence for
 * the first line that fails. Control runs from parsePlayScript, which cuts and counts lines,
 * through readLine, which splits words and finds the verb, to readArguments, which checks the
 * argument count and fills the fields that verb uses. Nothing is executed here and no state is
 * kept between calls. The helpers return errors without a position; the line number is put in
 * front once, at the top level.
 */
#include "PlayScript.h"

#include "engine/NumberText.h"
#include "engine/RegularFile.h"

#include "CommandLine.h"

#include "engine/KeyPress.h"

#include <charconv>
#include <cstdio>
#include <cmath>

namespace app {

namespace {

struct VerbSpelling {
    ScriptVerb verb;
    std::string_view word;
};

// The one table for both directions: readLine looks up words in it and verbName looks up verbs.
// The order of rows does not matter. A new verb needs a row here as well as cases in argumentCount
// and readArguments; without those cases it is accepted only with no arguments.
constexpr VerbSpelling kVerbs[] = {
    { ScriptVerb::Frames, "frames" },
    { ScriptVerb::Wait, "wait" },
    { ScriptVerb::UntilScene, "until-scene" },
    { ScriptVerb::Tap, "tap" },
    { ScriptVerb::TapAt, "tap-at" },
    { ScriptVerb::TapSpawner, "tap-spawner" },
    { ScriptVerb::PlayOrder, "play-order" },
    { ScriptVerb::Type, "type" },
    { ScriptVerb::Controls, "controls" },
    { ScriptVerb::Back, "back" },
    { ScriptVerb::Pause, "pause" },
    { ScriptVerb::Resume, "resume" },
    { ScriptVerb::Clock, "clock" },
    { ScriptVerb::Autoplay, "autoplay" },
    { ScriptVerb::Expect, "expect" },
    { ScriptVerb::ExpectScene, "expect-scene" },
    { ScriptVerb::Screenshot, "screenshot" },
    { ScriptVerb::Audit, "audit" },
    { ScriptVerb::Key, "key" },
    { ScriptVerb::ExpectText, "expect-text" },
    { ScriptVerb::Quit, "quit" },
};

// A carriage return counts as a blank, so a line ending in \r\n reads like one ending in \n:
// "quit\r" still gives the word "quit". The newline is absent because parsePlayScript has already
// cut the lines there.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The words of one line, quotes resolved, the comment dropped.
engine::Result<std::vector<std::string>> splitWords(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        // Tested only where a word would begin, so a#b stays one word, while a #b gives "a" and a
        // comment.
        if (line[i] == '#')
            break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // Running out of line right after the backslash is refused here too, before
                    // line[i] could be read past the end. Outside quotes a backslash is an
                    // ordinary character.
                    if (i == line.size() || (line[i] != '"' && line[i] != '\\'))
                        return engine::Error { "a backslash in quotes must come before \" or \\" };
                    c = line[i++];
                }
                word += c;
            }
            if (!closed)
                return engine::Error { "a quote is not closed" };
            // "ab"c is an error rather than two words or the joined word abc. A comment directly
            // after the closing quote is refused for the same reason.
            if (i < line.size() && !isBlank(line[i]))
                return engine::Error { "a quoted word must end at a blank" };
        } else {
            while (i < line.size() && !isBlank(line[i]))
                word += line[i++];
        }
        // An empty pair of quotes also arrives here and gives an empty word, which counts as an
        // argument.
        words.push_back(std::move(word));
    }
    return words;
}

// Reads the whole word as a number within low and high, both included. Text left over after the
// number fails the end test, so "5s" is an error and not 5. The what text begins the error
// sentence.
engine::Result<double> number(std::string_view word, double low, double high, std::string_view what)
{
    double value = 0;
    auto [end, error] = engine::fromChars(word.data(), word.data() + word.size(), value);
    // from_chars reads "nan" and "inf"; the range test below refuses both.
    if (word.empty() || error != std::errc {} || end != word.data() + word.size() || !(value >= low && value <= high)) {
        char range[96];
        // Ten significant digits keep larger limits readable: plain %g would print 1234567 as
        // 1.23457e+06.
        std::snprintf(range, sizeof range, "%.10g to %.10g", low, high);
        return engine::Error { std::string(what) + " must be a number from " + range + ", not '" + std::string(word) + "'" };
    }
    return value;
}

// Like number, but without fractions: for "3.5" the reading stops at the point and the leftover
// text is refused. A leading plus sign is refused as well. The result is a double so that
// readArguments can store it through the same helper; counts up to kMaxScriptFrames fit a double
// exactly.
engine::Result<double> wholeNumber(std::string_view word, long long low, long long high, std::string_view what)
{
    long long value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc {} || end != word.data() + word.size() || value < low || value > high)
        return engine::Error { std::string(what) + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high)
            + ", not '" + std::string(word) + "'" };
    return static_cast<double>(value);
}

// "3 6 7 1": spawner numbers, blanks between them.
engine::Result<std::vector<int>> spawnerOrder(std::string_view text)
{
    std::vector<int> order;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !isBlank(text[end]))
            ++end;
        // One bad number refuses the whole order. Repeated spawners are kept, so "3 3 1" gives
        // three taps.
        auto spawner = wholeNumber(text.substr(i, end - i), 1, kMostSpawnerNumber, "each tap of the order");
        if (!spawner)
            return engine::Error { spawner.error() };
        order.push_back(static_cast<int>(*spawner));
        i = end;
    }
    if (order.empty())
        return engine::Error { "the order names no spawner (write it in quotes: play-order \"3 6 7 1\")" };
    return order;
}

// The form shown when the argument count is wrong. Verbs that take no arguments fall to the
// default, where the bare word is the whole form.
std::string usage(ScriptVerb verb)
{
    switch (verb) {
    case ScriptVerb::Frames: return "frames N";
    case ScriptVerb::Wait: return "wait SECONDS";
    case ScriptVerb::UntilScene: return "until-scene NAME [SECONDS]";
    case ScriptVerb::Tap: return "tap NAME";
    case ScriptVerb::TapAt: return "tap-at X Y";
    case ScriptVerb::TapSpawner: return "tap-spawner N";
    case ScriptVerb::PlayOrder: return "play-order \"N N ...\" [SECONDS]";
    case ScriptVerb::Type: return "type NAME TEXT";
    case ScriptVerb::Clock: return "clock SECONDS";
    case ScriptVerb::Expect: return "expect KEY VALUE";
    case ScriptVerb::ExpectScene: return "expect-scene NAME";
    case ScriptVerb::Screenshot: return "screenshot FILE";
    case ScriptVerb::Audit: return "audit NAME";
    case ScriptVerb::Key: return "key KEY";
    case ScriptVerb::ExpectText: return "expect-text NAME TEXT";
    default: return std::string(verbName(verb));
    }
}

// Returns how many arguments the verb must have and sets optional to how many more it may have.
// The default covers the verbs that stand alone, such as back and quit.
std::size_t argumentCount(ScriptVerb verb, std::size_t& optional)
{
    optional = 0;
    switch (verb) {
    case ScriptVerb::Frames:
    case ScriptVerb::Wait:
    case ScriptVerb::Tap:
    case ScriptVerb::TapSpawner:
    case ScriptVerb::Clock:
    case ScriptVerb::ExpectScene:
    case ScriptVerb::Screenshot:
    case ScriptVerb::Audit:
    case ScriptVerb::Key:
        return 1;
    case ScriptVerb::UntilScene:
    case ScriptVerb::PlayOrder:
        optional = 1;
        return 1;
    case ScriptVerb::TapAt:
    case ScriptVerb::Type:
    case ScriptVerb::Expect:
    case ScriptVerb::ExpectText:
        return 2;
    default:
        return 0;
    }
}

// The command's arguments, read and range-checked.
engine::Result<void> readArguments(ScriptCommand& command, const std::vector<std::string>& words)
{
    // The first word is the verb, so words must not be empty here: the subtraction is unsigned and
    // would wrap round.
    const std::size_t given = words.size() - 1;
    std::size_t optional = 0;
    const std::size_t needed = argumentCount(command.verb, optional);
    // For "until-scene Map 10", given is 2, needed 1 and optional 1, so it passes; one more word
    // would not. After this test the words that the cases below index are known to exist.
    if (given < needed || given > needed + optional)
        return engine::Error { "'" + std::string(verbName(command.verb)) + "' is written '" + usage(command.verb) + "'" };
    // Writes the target only when the reading succeeded, and otherwise passes the error on.
    auto set = [](double& out, engine::Result<double> read) -> engine::Result<void> {
        if (!read)
            return engine::Error { read.error() };
        out = *read;
        return {};
    };
    switch (command.verb) {
    case ScriptVerb::Frames:
        return set(command.number, wholeNumber(words[1], 0, kMaxScriptFrames, "the frame count"));
    case ScriptVerb::Wait:
        return set(command.number, number(words[1], 0, kMaxScriptWaitSeconds, "the seconds to wait"));
    case ScriptVerb::UntilScene:
        command.name = words[1];
        // The default goes in first and is replaced only if the seconds were written.
        command.number = kDefaultUntilSceneSeconds;
        if (given == 2)
            return set(command.number, number(words[2], 0, kMaxUntilSceneSeconds, "the seconds to wait for the scene"));
        return {};
    case ScriptVerb::TapAt:
        // The x is checked first, so when both coordinates are wrong the error speaks of x.
        if (auto x = set(command.number, number(words[1], 0, kCanvasWidth, "x")); !x)
            return x;
        return set(command.second, number(words[2], 0, kCanvasHeight, "y"));
    case ScriptVerb::TapSpawner:
        // The spawner is kept both as written and as a number: "tap-spawner 3" stores name "3" and
        // number 3.
        command.name = words[1];
        return set(command.number, wholeNumber(words[1], 1, kMostSpawnerNumber, "the spawner"));
    case ScriptVerb::PlayOrder: {
        command.value = words[1];
        auto order = spawnerOrder(words[1]);
        if (!order)
            return engine::Error { order.error() };
        command.order = std::move(*order);
        command.number = kDefaultPlayOrderSeconds;
        if (given == 2)
            return set(command.number, number(words[2], kFewestPlayOrderSeconds, kMostPlayOrderSeconds, "the seconds between taps"));
        return {};
    }
    case ScriptVerb::Clock:
        return set(command.number, number(words[1], -kMaxClockOffsetSeconds, kMaxClockOffsetSeconds, "the seconds to move the clock"));
    case ScriptVerb::Key: {
        // Parsed only to refuse a bad key while the script is read. The command keeps the
        // spelling, not the parsed key.
        auto key = engine::parseKeyPress(words[1]);
        if (!key)
            return engine::Error { key.error() };
        command.name = words[1];
        return {};
    }
    case ScriptVerb::Expect:
    case ScriptVerb::Type:
    case ScriptVerb::ExpectText:
        // type's text may be empty (""): the input is cleared.
        command.name = words[1];
        command.value = words[2];
        break;
    case ScriptVerb::Tap:
    case ScriptVerb::ExpectScene:
    case ScriptVerb::Screenshot:
    case ScriptVerb::Audit:
        command.name = words[1];
        break;
    default:
        return {};
    }
    // Only verbs whose cases break out of the switch get here; those that return above skip this
    // test. The value is not tested.
    if (command.name.empty())
        return engine::Error { "'" + std::string(verbName(command.verb)) + "' needs a name that is not empty" };
    return {};
}

// The line must hold at least one word, because front() of an empty list is undefined.
// parsePlayScript ensures this by skipping blank and comment lines first.
engine::Result<ScriptCommand> readLine(std::string_view line, int lineNumber)
{
    auto words = splitWords(line);
    if (!words)
        return engine::Error { words.error() };
    ScriptCommand command;
    command.line = lineNumber;
    // The raw line is kept, including its indentation and any comment.
    command.text = std::string(line);
    const std::string& verb = words->front();
    bool known = false;
    for (const VerbSpelling& spelling : kVerbs) {
        if (spelling.word == verb) {
            command.verb = spelling.verb;
            known = true;
        }
    }
    if (!known)
        return engine::Error { "unknown command '" + verb + "' (docs/qa.md lists the commands)" };
    if (auto read = readArguments(command, *words); !read)
        return engine::Error { read.error() };
    return command;
}

// Must agree with splitWords on what a blank and a comment are. If this let through a line in
// which splitWords finds no word, readLine would have no verb to look at.
bool onlyBlanksOrComment(std::string_view line)
{
    for (char c : line) {
        if (c == '#')
            return true;
        if (!isBlank(c))
            return false;
    }
    return true;
}

}

// The reverse lookup, used in messages. A verb without a row in kVerbs gives "?".
std::string_view verbName(ScriptVerb verb)
{
    for (const VerbSpelling& spelling : kVerbs) {
        if (spelling.verb == verb)
            return spelling.word;
    }
    return "?";
}

// Stops at the first bad line and returns only its error, without the commands read before it. A
// text with no commands is a valid, empty script.
engine::Result<PlayScript> parsePlayScript(std::string_view text)
{
    PlayScript script;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // At the last line end is text.size(), so start becomes one more than that and the loop
        // ends. For "quit\n", of size 5, start goes from 0 to 5, where an empty line is read and
        // skipped, and then to 6.
        start = end + 1;
        // Counted before the skip, so blank and comment lines count and the number matches what an
        // editor shows.
        ++lineNumber;
        if (onlyBlanksOrComment(line))
            continue;
        auto command = readLine(line, lineNumber);
        if (!command)
            return engine::Error { "script line " + std::to_string(lineNumber) + ": " + command.error() };
        script.commands.push_back(std::move(*command));
    }
    return script;
}

// Only fetches the text; parsing is a separate call. The error is prefixed with the option and the
// source, with "-" spelled out as standard input.
engine::Result<std::string> readPlayScript(const std::string& path)
{
    engine::Result<std::string> text = engine::readRegularFileOrInput(path, kMaxPlayScriptBytes, "a play script");
    if (!text)
        return engine::Error { "--script: " + (path == "-" ? std::string("standard input") : path) + ": " + text.error() };
    return text;
}

}
