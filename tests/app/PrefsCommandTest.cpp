// --prefs-set checks every assignment before it changes anything.
#include "app/PrefsCommand.h"

#include "support/ScratchDirectory.h"

#include "engine/KeyValueStore.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The status is the command's exit status, and the error is all that it writes to the error
// stream, including the newline.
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
        // New for each case, so a Hearts key found below could only come from this case's own
        // command.
        testsupport::ScratchDirectory saves;
        std::ostringstream out, err;
        // The good assignment stands first on purpose: a command that stored each one as it read
        // it would have written Hearts before it met the bad one.
        const int status = app::runPrefsCommand({ saves.path(), false, { "Hearts=int:3", c.argument }, {} }, out, err);
        EXPECT_EQ(status, c.status) << c.argument;
        EXPECT_EQ(err.str(), c.error);
        EXPECT_FALSE(engine::KeyValueStore(saves / "prefs.sqlite").hasKey("Hearts")) << "the good assignment before it waits too";
    }
}

TEST(PrefsCommand, StoresAKeyThatHoldsAnEqualsSign)
{
    testsupport::ScratchDirectory saves;
    std::ostringstream out, err;
    // The key is all that stands before "=text:", here "a=b". Splitting at the first '=' would
    // leave "b=text:c", which names no type.
    ASSERT_EQ(app::runPrefsCommand({ saves.path(), false, { "a=b=text:c" }, {} }, out, err), 0) << err.str();
    EXPECT_EQ(engine::KeyValueStore(saves / "prefs.sqlite").getText("a=b"), "c");
}

}
