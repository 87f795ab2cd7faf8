// SceneManager: scenes registered by name with a builder, and the loads waiting to happen.
//
// A load never happens in the middle of a frame: an immediate load takes effect after the frame's callbacks
// (and its components start before the frame is drawn);
// a background load climbs to progress 0.9 over a few frames and is activated at the start of the first
// frame in which activation is allowed. Unknown names are logged and change nothing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

using SceneBuilder = std::function<void(World&)>;

class SceneLoad {
public:
    explicit SceneLoad(std::string scene)
        : m_scene(std::move(scene))
    {
    }
    const std::string& scene() const { return m_scene; }
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool allowActivation() const { return m_allowActivation; }
    void setAllowActivation(bool allow) { m_allowActivation = allow; }

private:
    friend class World;
    std::string m_scene;
    float m_progress { 0 };
    bool m_allowActivation { true };
    bool m_done { false };
};

class SceneManager {
public:
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    const std::string& activeScene() const { return m_active; }
    std::size_t loadedCount() const { return m_loadCount; }
    // How many frames a background load takes to reach 0.9.
    void setBackgroundLoadFrames(int frames) { m_backgroundFrames = frames < 1 ? 1 : frames; }
    void addLoadedListener(std::function<void(const std::string&)> listener) { m_listeners.push_back(std::move(listener)); }
    // Every load asks the route which scene to load in place of the one asked for (its own name: that one).
    // For a host that plays one scene inside another's flow: a level editor's play-test goes back to the
    // editor wherever the level would lead. Empty: no route.
    using Route = std::function<std::string(std::string_view)>;
    void setRoute(Route route) { m_route = std::move(route); }
    std::string routed(std::string_view name) const { return m_route ? m_route(name) : std::string(name); }

private:
    friend class World;
    const SceneBuilder* builder(std::string_view name) const;

    std::map<std::string, SceneBuilder, std::less<>> m_builders;
    std::vector<std::function<void(const std::string&)>> m_listeners;
    Route m_route;
    std::optional<std::string> m_requested;
    std::shared_ptr<SceneLoad> m_background;
    std::string m_active;
    std::size_t m_loadCount { 0 };
    int m_backgroundFrames { 3 };
};

}
