// MainLoop: the World's main-thread dispatcher for reactive work: one-shot timers and intervals in game time
// or real time, per-frame observers, and the application-pause stream.
//
// Each World has at most one, made on first use: a hidden object "MainThreadDispatcher", kept across scene
// loads, whose component ticks the loop once per frame in the update pass and forwards pause changes. A
// timer is due once its clock reaches the due time, and never in the frame that started it, so a zero delay
// fires in the next frame (as the engine's scheduled calls do). An interval fires at most once a frame; after
// a stall it resumes its period from the frame it fired in instead of firing a burst. Cancelling from inside
// any callback, including the one running, is safe. Game time stops with the time scale; real time does not.
//
// MainLoop::of(world) finds the loop through the driver component holding its slot in world.instances(), so
// each World has its own and a World never sees another's, whatever their addresses.
#pragma once

#include "Subject.h"
#include "Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class World;
}

namespace rx {

enum class TimeKind { Game, Real };

class MainLoop {
public:
    static MainLoop& of(engine::World& world);
    // The loop of this World if one was made; nullptr otherwise.
    static MainLoop* find(const engine::World& world);

    explicit MainLoop(engine::World& world);
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;
    ~MainLoop();

    engine::World& world() const { return m_world; }

    Subscription timer(double seconds, std::function<void()> action, TimeKind kind = TimeKind::Game);
    // action(n) with n = 1, 2, ... for each firing.
    Subscription interval(double period, std::function<void(std::uint64_t)> action, TimeKind kind = TimeKind::Game);
    // Every frame from the next one on, with the frame count: one subscribed before the tick of its own frame
    // still waits for the next frame, as a routine's first wait does.
    Subscription everyFrame(std::function<void(const std::uint64_t&)> action);
    // true when the application is paused, false when it resumes.
    Subscription applicationPause(std::function<void(const bool&)> action) { return m_pause.subscribe(std::move(action)); }

    // Called by the driver: once per frame, and on each pause change.
    void tick();
    void pauseChanged(bool paused) { m_pause.onNext(paused); }

    std::size_t timerCount() const;

private:
    struct Timer {
        std::uint64_t id;
        double due;
        double period; // <= 0 for one-shot timers
        std::uint64_t startFrame;
        std::uint64_t firings;
        TimeKind kind;
        std::function<void(std::uint64_t)> action;
    };
    struct Timers {
        std::vector<Timer> list;
        std::vector<Timer> joining;
        std::uint64_t nextId { 1 };
        bool ticking { false };
        bool holes { false };
        void cancel(std::uint64_t id);
        void settle();
    };

    Subscription add(double delay, double period, std::function<void(std::uint64_t)> action, TimeKind kind);
    double now(TimeKind kind) const;

    engine::World& m_world;
    std::shared_ptr<Timers> m_timers;
    Subject<std::uint64_t> m_frames;
    Subject<bool> m_pause;
};

}
