// --prefs-set checks every assignment before it changes anything.
#include "app/PrefsCommand.h"

#include "support/ScratchDirectory.h"

#include "engine/KeyValueStore.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Each test here runs app::runPrefsCommand on a scratch saves folder, catches its messages in
// string streams, and then opens prefs.sqlite with a store of its own to see what was really
// written. The status, the error text and the stored keys are thus checked separately. Error texts
// are compared whole, so an extra or missing warning fails too.
struct Assignment {
    const char* argument;
    int status;
    const char* error;
};

TEST(PrefsCommand, RefusesAnEmptyKeyOrABadValueAndChangesNothing)
{
    const Assignment cases[] = {
        { "=int:5", 2, "coilix: --prefs-set needs a key before the '=', not '=int:5'\n" },
        { "MyLevel=int:many", 2,
            "coilix: --prefs-set needs KEY=TYPE:VALUE with TYPE int, float or text and a value of that type, not 'MyLevel=int:many'\n" },
        { "Money=float:nan", 2,
            "coilix: --prefs-set needs KEY=TYPE:VALUE with TYPE int, float or text and a value of that type, not 'Money=float:nan'\n" },
    };
    for (const Assignment& c : cases) {
        // A new folder for each case, so that a key stored by one cannot show up in the next.
        testsupport::ScratchDirectory saves;
        std::ostringstream out, err;
        // The good assignment comes first on purpose: a command that stored each one as it read it
        // would have written Hearts before it met the bad one.
        const int status = app::runPrefsCommand({ saves.path(), false, { "Hearts=int:3", c.argument }, {} }, out, err);
        EXPECT_EQ(status, c.status) << c.argument;
        EXPECT_EQ(err.str(), c.error);
        EXPECT_FALSE(engine::KeyValueStore(saves / "prefs.sqlite").hasKey("Hearts")) << "the good assignment before it waits too";
    }
}

// Cutting "a=b=text:c" at the first equals sign would leave the key a and the rest "b=text:c",
// which starts with no known type. The key must come out as a=b and the value as c.
TEST(PrefsCommand, StoresAKeyThatHoldsAnEqualsSign)
{
    testsupport::ScratchDirectory saves;
    std::ostringstream out, err;
    ASSERT_EQ(app::runPrefsCommand({ saves.path(), false, { "a=b=text:c" }, {} }, out, err), 0) << err.str();
    EXPECT_EQ(engine::KeyValueStore(saves / "prefs.sqlite").getText("a=b"), "c");
}

// A first start writes the first-run values over those keys, so setting one on saves that never started
// warns and says how to keep it; the value is stored either way.
TEST(PrefsCommand, WarnsWhenTheFirstStartWouldWriteOverAKeySet)
{
    // The warning is the complete error output expected, and an empty one means that nothing may
    // be printed.
    struct Case {
        const char* name;
        bool startedBefore;
        std::vector<std::string> sets;
        std::string warning;
    };
    const std::string tail = "; start the game once first, or also set PlayingFirstTime=int:1\n";
    // In the first case Hearts is set between the other two yet is not named, because the first
    // start leaves it alone. In the third, Money alone would warn, but setting the flag in the
    // same command silences it.
    const Case cases[] = {
        { "never started", false, { "Money=float:75", "Hearts=int:3", "MyLevel=int:9" },
            "coilix: warning: these saves have not started yet, so their first start writes the first-run values over Money, MyLevel" + tail },
        { "only keys the first start leaves", false, { "Hearts=int:3" }, "" },
        { "the flag set with it", false, { "Money=float:75", "PlayingFirstTime=int:1" }, "" },
        { "started before", true, { "Money=float:75" }, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDirectory saves;
        // The block closes this store before the command opens the same file.
        if (c.startedBefore) {
            engine::KeyValueStore started(saves / "prefs.sqlite");
            started.setInt("PlayingFirstTime", 1);
            // If the flag did not reach the file, the case would run on saves that never started,
            // so a failed write ends the test.
            ASSERT_TRUE(started.writeOut());
        }
        std::ostringstream out, err;
        ASSERT_EQ(app::runPrefsCommand({ saves.path(), false, c.sets, {} }, out, err), 0);
        EXPECT_EQ(err.str(), c.warning);
        // Only the first assignment is looked up. Its key is the part before the first equals
        // sign, Money from "Money=float:75", which is enough because no key in this table holds
        // such a sign.
        EXPECT_TRUE(engine::KeyValueStore(saves / "prefs.sqlite").hasKey(c.sets.front().substr(0, c.sets.front().find('='))));
    }
}

}
