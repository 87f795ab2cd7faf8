// MainLoopDriver: the component that owns a World's MainLoop and ticks it from the frame.
//
// Made by MainLoop::of on a hidden object kept across loads; nothing else creates it. It holds the World's
// MainLoopDriver slot in world.instances(), which is how MainLoop::of finds the loop again.
#pragma once

#include "MainLoop.h"

#include "engine/Component.h"

#include <memory>

namespace rx {

class MainLoopDriver final : public engine::Component {
public:
    explicit MainLoopDriver(engine::World& world);
    ~MainLoopDriver() override;

    // Null once the driver is being destroyed.
    MainLoop* loop() { return m_loop.get(); }

    void update() override { m_loop->tick(); }
    void onApplicationPause(bool paused) override { m_loop->pauseChanged(paused); }
    void onDestroy() override;

private:
    std::unique_ptr<MainLoop> m_loop;
};

}
