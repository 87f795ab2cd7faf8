// The stand-in's remote fetch over HTTP against a real server on the loopback address: a template served,
// an error status, a server that is gone, an answer too slow or too large, while the frames keep stepping;
// and which addresses may be fetched at all. The stand-ins of one test share the World's store, as the
// starts of one install do.
#include "sdk/FirebaseStandIn.h"
#include "sdk/HttpTextFetch.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace {

// True when a line of the log has the text in it.
bool mentions(const engine::CapturingLog& log, const std::string& text)
{
    // The scan covers the lines kept since the fixture was built; nothing here clears the log, so
    // a text searched for has to be specific enough to belong to one fetch.
    for (const auto& line : log.lines()) {
        if (line.text.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// One parameter and no conditions, so a device gets "25" whatever its platform or version. The
// tests read that value back as proof that a fetch was activated.
constexpr const char* kTemplate = R"({"parameters": {"ad_cooldown_value_inter": {"defaultValue": {"value": "25"}}}})";

// A server on 127.0.0.1 at a port chosen when it starts.
class TemplateServer {
public:
    TemplateServer()
    {
        m_server.Get("/remote_config.json", [](const httplib::Request&, httplib::Response& res) { res.set_content(kTemplate, "application/json"); });
        m_server.Get("/forged", [](const httplib::Request&, httplib::Response& res) {
            // The raw string sends a backslash and an n, which become a real line break once the
            // JSON is parsed. The value is a number, so the reader refuses it and quotes the key;
            // the expected message has "?" where the break was, so a served key cannot begin a log
            // line of its own.
            res.set_content(R"({"parameters": {"k\nError: forged": {"defaultValue": {"value": 1}}}})", "application/json");
        });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        // The target need not exist: the fetch is expected to report the 302 itself.
        m_server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("http://127.0.0.1:1/remote_config.json"); });
        // Ten bytes over the limit and nothing but spaces. The expected reason is the size, not
        // the missing JSON.
        m_server.Get("/huge", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(sdk::RemoteTemplate::kMaxTextBytes + 10, ' '), "application/json"); });
        // Captures the server object to poll m_release. The hold outlasts the 0.3 second time-out
        // of the slow test many times over.
        m_server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Held until the test ends it (or two seconds pass, so a broken test cannot hang).
            for (int i = 0; i < 200 && !m_release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content(kTemplate, "application/json");
        });
        // Binding comes before the thread starts, so m_port is set by the time url() can be
        // called. listen_after_bind() blocks until the server stops, hence the thread.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Construction ends once the server reports that it runs, so a test can neither fetch from
        // it nor stop it half started.
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~TemplateServer()
    {
        // The order matters. The release lets a held /slow handler return at its next 10 ms check,
        // stop() ends the listening call, and join() waits for the thread to finish. Without the
        // release the join could wait out the rest of the handler's two seconds.
        m_release = true;
        m_server.stop();
        m_thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    httplib::Server m_server;
    int m_port { 0 };
    std::thread m_thread;
    // Atomic because the test's thread sets it while a handler's thread reads it.
    std::atomic<bool> m_release { false };
};

// Members are destroyed in reverse order: the server is stopped and joined first, and the runner
// goes before the world it refers to.
struct RemoteFetchTest : ::testing::Test {
    engine::CapturingLog log;
    engine::World world;
    engine::HeadlessRunner runner { world, 1.0f / 60.0f };
    TemplateServer server;

    // Steps whole frames until the condition holds; the loop itself never sleeps.
    void stepUntil(const std::function<bool()>& done)
    {
        // Real time, not the world's: the answer comes from another thread, whatever time the
        // frames simulate. When the 20 seconds run out this returns quietly, and the caller's
        // expectation fails instead of the test hanging.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            runner.step();
    }
    // Fetches and activates through the stand-in; the fetch's outcome.
    framework::FetchStatus fetch(sdk::FirebaseStandIn& standIn)
    {
        std::optional<framework::FetchStatus> status;
        bool activated = false;
        // Activation is asked for from inside the fetch callback and whatever the status, so a
        // failed fetch also ends with activated set and the values can be read afterwards.
        standIn.fetchRemoteConfig(0, [&](framework::FetchStatus s) {
            status = s;
            standIn.activateRemoteConfig([&](bool) { activated = true; });
        });
        stepUntil([&] { return activated; });
        // Pending stands for a fetch that gave no outcome before stepUntil() gave up.
        return status.value_or(framework::FetchStatus::Pending);
    }
    sdk::FirebaseStandIn standIn(const std::string& url, double timeout = 5)
    {
        sdk::FirebaseStandInSettings settings;
        settings.remoteTemplate = url;
        settings.fetchTimeoutSeconds = timeout;
        settings.idSeed = 1;
        // Returned as a temporary, so the caller's variable is built in place with no copy or
        // move.
        return sdk::FirebaseStandIn(rx::MainLoop::of(world), world.store(), settings);
    }
};

}

TEST_F(RemoteFetchTest, AServedTemplateBecomesTheActiveValues)
{
    auto firebase = standIn(server.url("/remote_config.json"));
    EXPECT_EQ(fetch(firebase), framework::FetchStatus::Success);
    EXPECT_EQ(firebase.remoteConfigValue("ad_cooldown_value_inter"), "25");
    // A key the template lacks reads as an empty text, not as an error.
    EXPECT_EQ(firebase.remoteConfigValue("absent"), "");
}

TEST_F(RemoteFetchTest, AFailedFetchSaysWhyAndKeepsTheActiveValues)
{
    struct Case {
        std::string path;
        std::string why;
    };
    const std::vector<Case> cases {
        { "/missing", "the server answered 404" },
        { "/moved", "the server answered 302" }, // never followed
        { "/huge", "larger than" },
        { "/forged", "parameters.k?Error: forged.defaultValue.value: must be a text" },
    };
    auto firebase = standIn(server.url("/remote_config.json"));
    ASSERT_EQ(fetch(firebase), framework::FetchStatus::Success);
    for (const Case& c : cases) {
        auto failing = standIn(server.url(c.path));
        EXPECT_EQ(fetch(failing), framework::FetchStatus::Failure) << c.path;
        EXPECT_NE(failing.lastFetchError().find(c.why), std::string::npos) << c.path << ": " << failing.lastFetchError();
        // The address in the message includes the path, which ties the log line to this case
        // although earlier failures are still in the log.
        EXPECT_TRUE(mentions(log, "Remote config fetch failed: " + server.url(c.path))) << c.path;
        EXPECT_EQ(failing.remoteConfigValue("ad_cooldown_value_inter"), "25") << "the values the install had active stay active";
    }
    EXPECT_EQ(firebase.remoteConfigValue("ad_cooldown_value_inter"), "25");
}

TEST_F(RemoteFetchTest, AServerThatIsGoneFailsTheFetch)
{
    std::string gone;
    {
        // The inner scope starts a real server and stops it again, which gives a port that was
        // just in use and now has no listener.
        TemplateServer closed;
        gone = closed.url("/remote_config.json");
    }
    auto firebase = standIn(gone);
    EXPECT_EQ(fetch(firebase), framework::FetchStatus::Failure);
    // Checks that a reason is given but not its words.
    EXPECT_FALSE(firebase.lastFetchError().empty());
}

TEST_F(RemoteFetchTest, ASlowAnswerEndsAtTheTimeOutWhileFramesKeepTheirPace)
{
    auto firebase = standIn(server.url("/slow"), 0.3);
    std::optional<framework::FetchStatus> status;
    firebase.fetchRemoteConfig(0, [&](framework::FetchStatus s) { status = s; });
    std::uint64_t before = world.time().frameCount();
    runner.step(5);
    EXPECT_EQ(world.time().frameCount(), before + 5) << "no frame waited for the server";
    // Five frames without sleeping take far less than 0.3 seconds, so no outcome is due yet. A
    // fetch that held up the frames could have used its whole time-out by now.
    EXPECT_FALSE(status.has_value());
    stepUntil([&] { return status.has_value(); });
    EXPECT_EQ(status, framework::FetchStatus::Failure);
    EXPECT_NE(firebase.lastFetchError().find("no answer within the time-out"), std::string::npos) << firebase.lastFetchError();
}

TEST(RemoteFetchAddressTest, PlainHttpIsForTheLoopbackOnly)
{
    struct Case {
        std::string url;
        bool allowed;
    };
    // The whole 127.x.x.x block, localhost in any letter case and the bracketed IPv6 loopback pass
    // over plain http, while https may go to another host. A host that merely begins with a
    // loopback name, such as 127.0.0.1.example.com, is refused, and so are the other schemes even
    // when they point at the loopback.
    const std::vector<Case> cases {
        { "http://127.0.0.1:8080/remote_config.json", true },
        { "http://127.1.2.3/t", true },
        { "http://localhost:9/t", true },
        { "http://LOCALHOST/t", true },
        { "http://[::1]:9/t", true },
        { "https://config.example.com/t.json", true },
        { "http://config.example.com/t.json", false },
        { "http://127.0.0.1.example.com/t", false },
        { "http://localhost.example.com/t", false },
        { "file:///etc/passwd", false },
        { "ftp://127.0.0.1/t", false },
        { "gopher://localhost/", false },
        { "no address at all", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(sdk::checkFetchAddress(c.url).ok(), c.allowed) << c.url;
}
