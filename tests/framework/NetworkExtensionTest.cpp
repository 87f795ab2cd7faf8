// The internet probe against a real HTTP server on the loopback address: up, error status, down, slow, and
// two probes a frame apart, while the frames keep stepping.
#include "framework/utils/NetworkExtension.h"

#include "rx/MainLoop.h"

#include "engine/HeadlessRunner.h"
#include "engine/World.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

using namespace framework;

namespace {

// A server on 127.0.0.1 at a port chosen when it starts. "/slow" answers only once release() is called (or
// after ten seconds, so a broken test cannot hang).
class LoopbackServer {
public:
    LoopbackServer()
    {
        m_server.Get("/up", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        m_server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m_mutex);
            m_slowArrived = true;
            m_changed.notify_all();
            m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_released; });
            res.set_content("late", "text/plain");
        });
        // Bound and listening from here on: a request made before the accept loop runs waits in the queue.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() before the accept loop runs would be lost; the server thread may wait, the game loop never does.
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~LoopbackServer()
    {
        release();
        m_server.stop();
        m_thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    int port() const { return m_port; }
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    bool slowArrived()
    {
        std::lock_guard lock(m_mutex);
        return m_slowArrived;
    }

private:
    httplib::Server m_server;
    int m_port { 0 };
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released { false };
    bool m_slowArrived { false };
};

struct NetworkExtensionTest : ::testing::Test {
    engine::World world;
    engine::HeadlessRunner runner { world, 1.0f / 60.0f };
    std::shared_ptr<rx::MainLoop> loop { std::shared_ptr<rx::MainLoop>(), &rx::MainLoop::of(world) };
    NetworkExtension network { loop, nullptr };
    LoopbackServer server;

    // Steps whole frames until the condition holds; the loop itself never sleeps.
    int stepUntil(const std::function<bool()>& done)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int frames = 0;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            runner.step();
            ++frames;
        }
        return frames;
    }
    std::optional<bool> probe(const std::string& url)
    {
        std::optional<bool> result;
        rx::Subscription s = network.checkInternetConnectionAsync(url).subscribe([&](const bool& ok) { result = ok; });
        stepUntil([&] { return result.has_value(); });
        return result;
    }
};

}

TEST_F(NetworkExtensionTest, AnswersTrueOnlyForASuccessfulAnswer)
{
    EXPECT_EQ(probe(server.url("/up")), true);
    EXPECT_EQ(probe(server.url("/missing")), false) << "an HTTP error status";
    EXPECT_EQ(network.pendingCount(), 0u);
}

TEST_F(NetworkExtensionTest, AServerThatIsDownGivesFalse)
{
    std::string closed;
    {
        LoopbackServer gone;
        closed = gone.url("/up");
    }
    EXPECT_EQ(probe(closed), false);
}

TEST_F(NetworkExtensionTest, ASlowAnswerArrivesWhileFramesKeepTheirPace)
{
    std::optional<bool> result;
    rx::Subscription s = network.checkInternetConnectionAsync(server.url("/slow")).subscribe([&](const bool& ok) { result = ok; });
    stepUntil([&] { return server.slowArrived(); });
    std::uint64_t before = world.time().frameCount();
    runner.step(30); // the server holds the answer: thirty frames pass, none waits for it
    EXPECT_EQ(world.time().frameCount(), before + 30);
    EXPECT_FALSE(result.has_value());
    server.release();
    stepUntil([&] { return result.has_value(); });
    EXPECT_EQ(result, true);
}

TEST_F(NetworkExtensionTest, TwoProbesAFrameApartEachReportTheirOwnRequest)
{
    std::optional<bool> first, second;
    rx::Subscription a = network.checkInternetConnectionAsync(server.url("/missing")).subscribe([&](const bool& ok) { first = ok; });
    runner.step();
    bool called = false;
    network.checkInternetConnection([&](bool ok) { second = ok; called = true; }, server.url("/up"));
    stepUntil([&] { return first.has_value() && called; });
    EXPECT_EQ(first, false);
    EXPECT_EQ(second, true);
}

TEST_F(NetworkExtensionTest, AddressesOtherThanHttpAreRefusedAtOnce)
{
    std::optional<bool> result;
    rx::Subscription s = network.checkInternetConnectionAsync("file:///etc/passwd").subscribe([&](const bool& ok) { result = ok; });
    EXPECT_EQ(result, false);
    EXPECT_EQ(network.pendingCount(), 0u);
}

TEST_F(NetworkExtensionTest, TheDefaultAddressIsASetting)
{
    auto settings = std::make_shared<NetworkSettings>();
    settings->internetCheckUrl = server.url("/up");
    NetworkExtension configured(loop, settings);
    std::optional<bool> result;
    rx::Subscription s = configured.checkInternetConnectionAsync().subscribe([&](const bool& ok) { result = ok; });
    stepUntil([&] { return result.has_value(); });
    EXPECT_EQ(result, true);
}
