/*
 * Makes a World's loop on first request and runs its timers and frame observers from one tick per
 * frame. Timers live in a shared record that handles reach through weak pointers, so a handle may
 * outlast the loop. While tick walks the list, new timers wait in joining and cancelled ones only
 * have their id set to 0; settle then tidies both. Due timers run before the frame observers.
 */
#include "MainLoop.h"
#include "MainLoopDriver.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>
#include <cassert>

namespace rx {

// A driver that has dropped its loop in onDestroy yields nullptr here even if it still holds the
// slot, which is why of() may have to release it.
MainLoop* MainLoop::find(const engine::World& world)
{
    MainLoopDriver* driver = world.instances().held<MainLoopDriver>();
    return driver ? driver->loop() : nullptr;
}

MainLoop& MainLoop::of(engine::World& world)
{
    if (MainLoop* existing = find(world))
        return *existing;
    engine::GameObject& object = world.createObject("MainThreadDispatcher");
    world.keepAcrossLoads(object);
    // A driver still holding the slot is being torn down (its loop already gone); the new one takes over.
    if (MainLoopDriver* leaving = world.instances().held<MainLoopDriver>())
        world.instances().release(*leaving);
    auto& driver = object.addComponent<MainLoopDriver>(world);
    // Claimed outside the assert, because a build with NDEBUG drops the asserted expression and
    // find would then miss this driver.
    [[maybe_unused]] const bool claimed = world.instances().claim(driver);
    assert(claimed && "MainLoop::of: the new driver could not take its World's slot");
    return *driver.loop();
}

MainLoop::MainLoop(engine::World& world)
    : m_world(world)
    , m_timers(std::make_shared<Timers>())
{
}

MainLoop::~MainLoop() = default;

double MainLoop::now(TimeKind kind) const
{
    const engine::Time& time = m_world.time();
    return kind == TimeKind::Game ? time.time() : time.realtimeSinceStartup();
}

Subscription MainLoop::timer(double seconds, std::function<void()> action, TimeKind kind)
{
    return add(seconds, 0, [action = std::move(action)](std::uint64_t) { action(); }, kind);
}

// The first firing comes one period after the start, not at once.
Subscription MainLoop::interval(double period, std::function<void(std::uint64_t)> action, TimeKind kind)
{
    // A period of nothing would fire every frame; say so by clamping to "every frame" explicitly.
    return add(period, std::max(period, 1e-9), std::move(action), kind);
}

Subscription MainLoop::add(double delay, double period, std::function<void(std::uint64_t)> action, TimeKind kind)
{
    Timers& timers = *m_timers;
    std::uint64_t id = timers.nextId++;
    // A negative delay counts as zero. The frame is recorded so that tick can skip a timer started
    // earlier in the same frame.
    Timer timer { id, now(kind) + std::max(delay, 0.0), period, m_world.time().frameCount(), 0, kind, std::move(action) };
    (timers.ticking ? timers.joining : timers.list).push_back(std::move(timer));
    return Subscription([weak = std::weak_ptr<Timers>(m_timers), id] {
        if (auto t = weak.lock())
            t->cancel(id);
    });
}

Subscription MainLoop::everyFrame(std::function<void(const std::uint64_t&)> action)
{
    // Subscribed in frame 10 before its tick, the observer is passed over at 10 and first called
    // with 11.
    return m_frames.subscribe([action = std::move(action), since = m_world.time().frameCount()](const std::uint64_t& frame) {
        if (frame > since)
            action(frame);
    });
}

void MainLoop::tick()
{
    std::shared_ptr<Timers> keep = m_timers;
    Timers& timers = *keep;
    const std::uint64_t frame = m_world.time().frameCount();
    timers.ticking = true;
    const std::size_t count = timers.list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer& timer = timers.list[i];
        if (timer.id == 0 || timer.startFrame == frame)
            continue;
        double clock = now(timer.kind);
        if (clock < timer.due)
            continue;
        ++timer.firings;
        if (timer.period > 0) {
            // The next due time builds on the last one, so small delays do not add up. With period
            // 0.5, due 1.0 and clock 1.1 it becomes 1.5; at clock 3.2 that is already past, so it
            // becomes 3.7.
            timer.due += timer.period;
            if (timer.due <= clock)
                timer.due = clock + timer.period;
            timer.action(timer.firings);
        } else {
            // Marked before the call, so the action may start a new timer or dispose its own handle freely.
            std::function<void(std::uint64_t)> action = std::move(timer.action);
            timer.id = 0;
            timers.holes = true;
            action(1);
        }
    }
    timers.ticking = false;
    // Settled before the frame observers run, so timers they start go straight into the list.
    timers.settle();
    m_frames.onNext(frame);
}

std::size_t MainLoop::timerCount() const
{
    std::size_t live = 0;
    for (const auto* list : { &m_timers->list, &m_timers->joining })
        live += static_cast<std::size_t>(std::count_if(list->begin(), list->end(), [](const Timer& t) { return t.id != 0; }));
    return live;
}

// Ids start at 1 and are not reused, so 0 can mark a dead entry, and an id that is no longer found
// changes nothing.
void MainLoop::Timers::cancel(std::uint64_t id)
{
    for (auto* timers : { &list, &joining }) {
        for (auto& timer : *timers) {
            if (timer.id != id)
                continue;
            timer.id = 0;
            holes = true;
            if (!ticking)
                settle();
            return;
        }
    }
}

// Must not run while tick walks the list, since erasing or appending would move the entries it
// refers to.
void MainLoop::Timers::settle()
{
    if (holes) {
        std::erase_if(list, [](const Timer& t) { return t.id == 0; });
        std::erase_if(joining, [](const Timer& t) { return t.id == 0; });
        holes = false;
    }
    for (auto& timer : joining)
        list.push_back(std::move(timer));
    joining.clear();
}

MainLoopDriver::MainLoopDriver(engine::World& world)
    : m_loop(std::make_unique<MainLoop>(world))
{
}

MainLoopDriver::~MainLoopDriver() = default;

void MainLoopDriver::onDestroy()
{
    // The loop leaves the table now; its timers die with the component, their handles turn inert.
    m_loop.reset();
}

}
