// The command line refuses what it cannot run, with a sentence naming the option and the value.
#include "app/CommandLine.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Runs the parser on an argv laid out as main() receives it. The vector is taken by value because
// the parser needs writable, null-terminated strings; this copy owns them until the call returns.
engine::Result<app::Options> parse(std::vector<std::string> arguments)
{
    // The program name takes argv[0], so the options under test begin at index 1. It has to go in
    // before the pointers are collected: an insert shifts the strings and may reallocate the
    // vector, which would leave pointers already taken stale.
    arguments.insert(arguments.begin(), "coilix");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // argv ends with a null pointer that argc does not count. For { "--level", "0" } argc is 3
    // while argv has four entries.
    argv.push_back(nullptr);
    return app::parseCommandLine(static_cast<int>(arguments.size()), argv.data());
}

// One refused command line. The sentence is compared whole, so rewording a message in the parser,
// or changing a limit quoted in it, means changing the rows here as well.
struct Refusal {
    const char* name;
    std::vector<std::string> arguments;
    const char* sentence;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal.
// It makes a failing case print its name instead of a dump of the struct.
void PrintTo(const Refusal& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLineRefuses : public ::testing::TestWithParam<Refusal> { };

// The assertion has to stop the test when a command line is accepted, because the next line reads
// error(), which only a refused result holds.
TEST_P(CommandLineRefuses, WithASentence)
{
    auto parsed = parse(GetParam().arguments);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error(), GetParam().sentence);
}

// Several rows come in pairs that reach one sentence by different ways. 2147483647 still fits an
// int and is refused by the range, while 99999999999 does not fit and must read the same to the
// user. The rows "-1" and "-inf" check that a value beginning with a dash is taken as the value of
// the option before it, not as another option.
INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLineRefuses,
    ::testing::Values(
        Refusal { "huge level", { "--level", "2147483647" }, "--level needs a level number from 1 to 100000, not '2147483647'" },
        Refusal { "level past int", { "--level", "99999999999" }, "--level needs a level number from 1 to 100000, not '99999999999'" },
        Refusal { "level zero", { "--level", "0" }, "--level needs a level number from 1 to 100000, not '0'" },
        Refusal { "range past the end", { "--autoplay", "--levels", "1-100001" },
            "--levels needs a range A-B with 1 <= A <= B <= 100000, like 1-12, not '1-100001'" },
        Refusal { "range backwards", { "--autoplay", "--levels", "12-1" },
            "--levels needs a range A-B with 1 <= A <= B <= 100000, like 1-12, not '12-1'" },
        Refusal { "clock nan", { "--clock-offset", "nan" },
            "--clock-offset needs a number of seconds from -3155760000 to 3155760000 (about 100 years), not 'nan'" },
        Refusal { "clock inf", { "--clock-offset", "-inf" },
            "--clock-offset needs a number of seconds from -3155760000 to 3155760000 (about 100 years), not '-inf'" },
        Refusal { "clock absurd", { "--clock-offset", "1e300" },
            "--clock-offset needs a number of seconds from -3155760000 to 3155760000 (about 100 years), not '1e300'" },
        Refusal { "clock text", { "--clock-offset", "soon" },
            "--clock-offset needs a number of seconds from -3155760000 to 3155760000 (about 100 years), not 'soon'" },
        Refusal { "frames negative", { "--frames", "-1" }, "--frames needs a whole number of frames from 0 to 2147483647, not '-1'" },
        Refusal { "unknown option", { "--no-such-option" }, "unknown option '--no-such-option'" },
        Refusal { "unknown letter first in a cluster", { "-qh" }, "unknown option '-q'" },
        Refusal { "unknown letter after a known one", { "-hq" }, "unknown option '-q'" },
        Refusal { "unknown long option with a value", { "--no-such=3" }, "unknown option '--no-such=3'" },
        Refusal { "value for a switch", { "--headless=yes" }, "option '--headless' takes no value" },
        Refusal { "missing value", { "--level" }, "option '--level' needs a value" },
        Refusal { "empty remote config", { "--remote-config", "" }, "--remote-config needs a template file or an address" },
        Refusal { "stray argument", { "play" }, "unexpected argument 'play'" },
        Refusal { "range without player", { "--levels", "1-3" }, "--levels plays a range with the built-in player; add --autoplay" },
        Refusal { "soak of no levels", { "--headless", "--soak", "0" }, "--soak needs a number of levels from 1 to 100000, not '0'" },
        Refusal { "soak in a window", { "--soak", "20" }, "--soak runs headless; add --headless" },
        Refusal { "soak and autoplay", { "--headless", "--autoplay", "--soak", "20" },
            "--soak drives the game with its own player; leave out --autoplay, --script and --demo" },
        Refusal { "level and range", { "--autoplay", "--level", "2", "--levels", "1-3" },
            "--level and --levels both choose where to start; give one" },
        Refusal { "ads mode unknown", { "--ads", "always" }, "--ads takes fill, nofill, fail or slow, not 'always'" },
        Refusal { "ads mode case", { "--ads", "Fill" }, "--ads takes fill, nofill, fail or slow, not 'Fill'" },
        Refusal { "ads for the demo", { "--demo", "--ads", "fill" }, "--ads sets how the game's ads answer; the runtime demo shows none" },
        Refusal { "developer demo", { "--demo", "--dev" }, "--dev adds the developer's panel to the game, not to the runtime demo" },
        Refusal { "developer with a value", { "--dev=1" }, "option '--dev' takes no value" },
        Refusal { "resolution of one number", { "--resolution", "100" },
            "--resolution needs a size WxH from 64x64 to 16384x16384, like 540x960, not '100'" },
        Refusal { "resolution without a height", { "--resolution", "540x" },
            "--resolution needs a size WxH from 64x64 to 16384x16384, like 540x960, not '540x'" },
        Refusal { "log level unknown", { "--log-level", "trace" }, "--log-level takes debug, info, warning or error, not 'trace'" },
        Refusal { "log level case", { "--log-level", "Debug" }, "--log-level takes debug, info, warning or error, not 'Debug'" },
        Refusal { "verbose against a level", { "--verbose", "--log-level", "warning" },
            "--verbose is the log at debug level; it and --log-level warning disagree" }),
    testing_support::ByName {});

// A parse refused inside a cluster of letters must leave nothing for the next parse of another command line.
TEST(CommandLine, EachParseStartsAfreshAfterOneStoppedInsideACluster)
{
    // Each cluster stops at the unknown q in a different state: "-qh" and "-qV" leave a known
    // letter unread behind it, and "-hqV" has also accepted h before it. A parser that remembers
    // its place inside a cluster would carry on with the leftover letter.
    for (const char* stopped : { "-qh", "-qV", "-hqV" }) {
        ASSERT_FALSE(parse({ stopped })) << stopped;
        // This command line asks for neither help nor version, so either flag being set below can
        // only come from the parse before it. The frames value shows that its own options were
        // still read.
        auto next = parse({ "--headless", "--frames", "3" });
        ASSERT_TRUE(next) << "after " << stopped << ": " << next.error();
        EXPECT_FALSE(next->help) << "after " << stopped;
        EXPECT_FALSE(next->version) << "after " << stopped;
        EXPECT_EQ(next->frames, 3) << "after " << stopped;
    }
}

TEST(CommandLine, TheDeveloperSwitchIsOffUnlessGiven)
{
    // The last row puts --dev between other options, one of which takes a value, to show that the
    // switch works away from the first place.
    const std::pair<std::vector<std::string>, bool> cases[] = {
        { { "--headless" }, false },
        { { "--dev" }, true },
        { { "--headless", "--dev", "--script", "qa.txt" }, true },
    };
    for (const auto& [args, developer] : cases) {
        auto parsed = parse(args);
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_EQ(parsed->developer, developer) << args.size();
    }
}

TEST(CommandLine, TakesTheEdgesOfEachRange)
{
    // The level is at its upper limit, the clock offset at its lower one, and the seed is 2^64 -
    // 1, which a signed 64-bit integer cannot hold and a double would round.
    auto parsed = parse({ "--headless", "--level", "100000", "--clock-offset", "-3155760000", "--seed", "18446744073709551615" });
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->level, 100000);
    // Exact comparison is sound here: the offset is a whole number far below 2^53, so a double
    // holds it without rounding.
    EXPECT_EQ(parsed->clockOffset, -3155760000.0);
    EXPECT_EQ(parsed->seed, 18446744073709551615ull);
    // A single number stands for a range of one level, so "7" gives first and last both 7.
    auto range = parse({ "--autoplay", "--levels", "7" });
    ASSERT_TRUE(range) << range.error();
    EXPECT_EQ(range->levels, std::make_pair(7, 7));
    // The option's words are taken from engine::toString, so this fails if the parser and the log
    // stop naming a level alike.
    for (engine::LogLevel level : { engine::LogLevel::Debug, engine::LogLevel::Info, engine::LogLevel::Warning, engine::LogLevel::Error }) {
        auto logged = parse({ "--headless", "--log-level", std::string(engine::toString(level)) });
        ASSERT_TRUE(logged) << logged.error();
        EXPECT_EQ(logged->logLevel, level);
    }
    for (const char* mode : { "fill", "nofill", "fail", "slow" }) {
        auto ads = parse({ "--headless", "--ads", mode });
        ASSERT_TRUE(ads) << ads.error();
        EXPECT_EQ(ads->ads, mode);
    }
}

}

// --help documents exactly the options the parser takes: each long option appears in it, and every option
// it names is one the parser knows.
TEST(CommandLineHelp, DocumentsEveryOptionOfTheParserAndNoOther)
{
    const std::string help = app::usageText();
    const std::vector<std::string> names = app::longOptionNames();
    // With an empty list the loop below would check nothing and pass.
    ASSERT_FALSE(names.empty());
    // The space after the name keeps a longer option from standing in for a shorter one: "--levels
    // " does not satisfy the search for "--level ". So the help text must follow each long option
    // with a space at least once.
    for (const std::string& name : names)
        EXPECT_NE(help.find("--" + name + " "), std::string::npos) << "--" << name << " is not in --help";
    // The search resumes two characters on, just past the dashes, so each step moves forward and
    // the loop ends.
    for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
        // A name runs over lower-case letters and hyphens, so "--log-level LEVEL" yields
        // "log-level". A name that ends the text gives npos here, and substr then cuts the
        // oversized length at the end of the text.
        std::size_t end = help.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        std::string named = help.substr(at + 2, end - at - 2);
        // Two dashes with no name character after them are punctuation, not an option.
        if (named.empty())
            continue;
        EXPECT_NE(std::find(names.begin(), names.end(), named), names.end()) << "--help names --" << named << ", which the parser refuses";
    }
}
