// What the collector client reads from outside: the configured address, the collector's 400 answer and its
// Retry-After header. Each is taken only in its one form and refused with the reason otherwise.
#include "sdk/collector/CollectorAddress.h"
#include "sdk/collector/CollectorAnswer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CollectorAddressTest, HttpsEverywhereAndPlainHttpOnlyOnTheLoopback)
{
    struct Case {
        std::string text;
        std::string url; // empty: refused
        std::string host;
    };
    const Case cases[] = {
        { "https://collect.example.org", "https://collect.example.org/events", "collect.example.org" },
        { "https://collect.example.org/", "https://collect.example.org/events", "collect.example.org" },
        { "https://collect.example.org/v2/events", "https://collect.example.org/v2/events", "collect.example.org" },
        { "HTTPS://collect.example.org:8443/v2", "https://collect.example.org:8443/v2/events", "collect.example.org:8443" },
        { "http://127.0.0.1:4000", "http://127.0.0.1:4000/events", "127.0.0.1:4000" },
        { "http://127.8.9.10", "http://127.8.9.10/events", "127.8.9.10" },
        { "http://localhost:9", "http://localhost:9/events", "localhost:9" },
        { "http://[::1]:8080/", "http://[::1]:8080/events", "[::1]:8080" },
        { "http://collect.example.org", "", "" },
        { "http://128.0.0.1", "", "" },
        { "http://127.0.0.1.example.org", "", "" },
        { "http://127.0.0", "", "" },
        { "ftp://collect.example.org", "", "" },
        { "collect.example.org", "", "" },
        { "", "", "" },
        { "https://user:secret@collect.example.org", "", "" },
        { "https://collect.example.org/events?key=abc", "", "" },
        { "https://collect.example.org/#x", "", "" },
        { "https://collect.example.org:0", "", "" },
        { "https://collect.example.org:65536", "", "" },
        { "https://collect.example.org:12ab", "", "" },
        { "https://", "", "" },
        { "https://exa mple.org", "", "" },
        { "https://example.org/a\\b", "", "" },
        { "https://[fe80::1]/", "", "" },
        { "https://[::1", "", "" },
        // 2,048 characters at most, counted on the address with its /events path.
        { "https://e.org/" + std::string(2027, 'a'), "https://e.org/" + std::string(2027, 'a') + "/events", "e.org" },
        { "https://e.org/" + std::string(2028, 'a'), "", "" },
    };
    for (const Case& c : cases) {
        auto parsed = sdk::parseCollectorAddress(c.text);
        if (c.url.empty()) {
            ASSERT_FALSE(parsed.ok()) << c.text << " was taken as " << parsed->url;
            EXPECT_TRUE(parsed.error().starts_with("the collector address ")) << parsed.error();
            EXPECT_EQ(parsed.error().find("secret"), std::string::npos) << "the refusal repeats a password: " << parsed.error();
            continue;
        }
        ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
        EXPECT_EQ(parsed->url, c.url) << c.text;
        EXPECT_EQ(parsed->host, c.host) << c.text;
    }
}

TEST(CollectorAnswerTest, ABadRequestNamesTheEventsItRefused)
{
    struct Case {
        std::string answer;
        std::vector<std::string> ids; // refused when `error` is set
        std::string error;
    };
    const Case cases[] = {
        { R"({"rejected": [{"insert_id": "a-1", "reason": "bad"}, {"insert_id": "a-7"}]})", { "a-1", "a-7" }, "" },
        { R"({"rejected": [], "note": "nothing"})", {}, "" },
        { R"({"rejected": [{"insert_id": "a-1", "reason": 12, "extra": [1, 2]}]})", { "a-1" }, "" },
        { R"({"error": "no list"})", {}, "no \"rejected\" list" },
        { R"({"rejected": {"insert_id": "a-1"}})", {}, "is not a list" },
        { R"({"rejected": ["a-1"]})", {}, "rejected[0] is not an object" },
        { R"({"rejected": [{"insert_id": 17}]})", {}, "rejected[0] has no text insert_id" },
        { R"({"rejected": [{"insert_id": ""}]})", {}, "rejected[0].insert_id is empty" },
        { R"({"rejected": [{"insert_id": ")" + std::string(200, 'x') + R"("}]})", {}, "longer than 128" },
        { R"([{"insert_id": "a-1"}])", {}, "not a JSON object" },
        { "<html>Bad Request</html>", {}, "not JSON" },
        { "", {}, "not JSON" },
        { std::string(20, '[') + std::string(20, ']'), {}, "nested too deeply" },
        { "{\"rejected\": [" + std::string(70'000, ' ') + "]}", {}, "longer than 65536 bytes" },
    };
    for (const Case& c : cases) {
        auto read = sdk::readRejectedEvents(c.answer);
        const std::string shown = c.answer.substr(0, 80);
        if (!c.error.empty()) {
            ASSERT_FALSE(read.ok()) << shown;
            EXPECT_NE(read.error().find(c.error), std::string::npos) << shown << ": " << read.error();
            continue;
        }
        ASSERT_TRUE(read.ok()) << shown << ": " << read.error();
        EXPECT_EQ(*read, c.ids) << shown;
    }
}

TEST(CollectorAnswerTest, RetryAfterIsWholeSecondsCappedAtADay)
{
    struct Case {
        std::string header;
        double seconds; // negative: refused
    };
    const Case cases[] = {
        { "120", 120 }, { " 5\r\n", 5 }, { "0", 0 }, { "86401", 86400 }, { "99999999999999999999", 86400 },
        { "", -1 }, { "-5", -1 }, { "1.5", -1 }, { "Wed, 21 Oct 2026 07:28:00 GMT", -1 }, { "12 s", -1 },
    };
    for (const Case& c : cases) {
        auto read = sdk::readRetryAfter(c.header);
        if (c.seconds < 0) {
            EXPECT_FALSE(read.ok()) << '"' << c.header << '"';
            continue;
        }
        ASSERT_TRUE(read.ok()) << '"' << c.header << '"';
        EXPECT_EQ(*read, c.seconds) << '"' << c.header << '"';
    }
}
