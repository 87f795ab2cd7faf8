// Attribution data: the one value rewritten on the way in, and the media source read back.
#include "framework/analytics/ConversionData.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

using namespace framework;

TEST(ConversionDataTest, OnlyARestrictedMediaSourceIsRewritten)
{
    struct Case {
        AnalyticsParameters given;
        std::string mediaSource;
        bool logged;
    };
    // The match is case-sensitive, so "Restricted" passes through, and a missing media_source
    // reads back as empty text.
    const Case cases[] = {
        { { { "media_source", std::string("restricted") }, { "campaign", std::string("c1") } }, "facebook ads", true },
        { { { "media_source", std::string("organic") } }, "organic", false },
        { { { "media_source", std::string("Restricted") } }, "Restricted", false },
        { { { "campaign", std::string("c1") } }, "", false },
        { {}, "", false },
    };
    for (const Case& c : cases) {
        // A log of its own for each case, so that the line from the first case cannot count for a
        // later one.
        engine::CapturingLog log;
        ConversionData data;
        data.init(c.given);
        EXPECT_EQ(data.mediaSource(), c.mediaSource);
        // The rewrite replaces a value in place: no key is added or lost.
        EXPECT_EQ(data.conversionDataDictionary().size(), c.given.size());
        // The emptiness test must come first, because back() needs at least one line.
        bool logged = !log.lines().empty()
            && log.lines().back().text == "Appsflyer media_source param value set as \"facebook ads\" instead \"restricted\"";
        EXPECT_EQ(logged, c.logged) << c.mediaSource;
    }
}
