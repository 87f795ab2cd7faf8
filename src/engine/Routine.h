// Routine: a frame-stepped coroutine owned by a component.
//
// A routine runs synchronously until its first wait, then resumes from the World's loop: WaitFrame in the next
// frame, WaitSeconds once that much game time has passed (never in the same frame), WaitFixedStep after the
// next physics step, WaitUntil in the first frame its condition holds. `co_await otherRoutine()` runs a nested
// routine to its end first. A routine is stopped when its object is deactivated or destroyed, or by handle;
// stopping destroys its frame, so locals are destructed and the code after the wait never runs.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct RoutineState;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state { nullptr };
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept { }
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() { }
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept
        : m_handle(std::exchange(other.m_handle, {}))
    {
    }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine from another runs it as a nested step.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept { }

    Handle release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle handle)
        : m_handle(handle)
    {
    }
    Handle m_handle;
};

enum class RoutineWait { None, Frame, Seconds, FixedStep, Until };

struct RoutineState {
    std::uint32_t id { 0 };
    Routine::Handle root;
    Routine::Handle leaf;
    RoutineWait wait { RoutineWait::None };
    double resumeAt { 0 };
    std::uint64_t waitFrame { 0 };
    std::function<bool()> until;
    bool finished { false };
    bool stopped { false };
    bool running { false };
    const void* owner { nullptr };
    const void* object { nullptr };
    // Set by the runner before each resume so that waits can read the clocks.
    double now { 0 };
    std::uint64_t frame { 0 };
    std::uint64_t fixedStep { 0 };
    std::uint64_t waitFixedStep { 0 };
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept { }
};

struct WaitSeconds {
    explicit WaitSeconds(double s)
        : seconds(s)
    {
    }
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept { }
};

struct WaitFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept { }
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c)
        : condition(std::move(c))
    {
    }
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept { }
};

// A started routine; stays valid as a value after the routine ends (stopping it then does nothing).
struct RoutineHandle {
    std::uint32_t id { 0 };
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}
