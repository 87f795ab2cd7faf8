// World: owns every object of the running game and the order in which their callbacks happen.
//
// One frame, in this order and nowhere else: activation of an allowed background scene load; start() of
// new components, and of those their starts make (a bounded number of rounds); the physics steps that are
// due (fixedUpdate, the overlap pass with its trigger callbacks, routines waiting for a step); input;
// update(); due scheduled calls, then routines; lateUpdate(); destruction of what was destroyed during the
// frame; an immediate scene load requested during the frame, with start() of the new scene's components.
// Rendering is the front end's business after step() returns, so every drawn frame shows a scene whose
// components have started.
//
// Everything that belongs to a game run is the World's, never the process's: its handle table (a Ref
// records its World; see Handle.h), its single instances and services (WorldInstances.h), its store,
// clock, random and time. Two Worlds in one process (tests, tools) never see each other's objects. While
// a World runs code of its objects (a frame, a build, a load, lifecycle calls, write-out hooks, shutdown)
// it is the running World for the handle checks. A World is used by one thread at a time; Worlds on
// different threads may run at once (the process-wide tables they share, handle tables and made sounds
// and shades, are locked), and a thread that runs one installs its own log sink (Log::setThreadSink).
#pragma once

#include "Result.h"

#include "GameObject.h"
#include "Handle.h"
#include "Input.h"
#include "RoutineRunner.h"
#include "Random.h"
#include "SceneManager.h"
#include "Scheduler.h"
#include "Template.h"
#include "Time.h"
#include "WorldInstances.h"

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Clock;
class KeyValueStore;
class Physics;

struct WorldSettings {
    std::uint64_t seed { 1 };
    glm::vec2 screenSize { 1080, 1920 };
    // The player's store; an in-memory one when not given. Shared so that a test or tool can keep it
    // across worlds, as a restart keeps the file.
    std::shared_ptr<KeyValueStore> store;
    // The wall clock for timers that outlive a run; the system clock when not given.
    std::shared_ptr<Clock> clock;
};

class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The loop.
    void step(float realDelta);
    void requestQuit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }
    // Sends onApplicationQuit, writes out and tears every object down. Called once by whoever runs the loop.
    void shutdown();
    void setApplicationPaused(bool paused);
    void setApplicationFocused(bool focused);

    // The World's number, as handles and their stop sentences name it; never reused in the process.
    std::uint32_t id() const { return m_handles.id(); }
    // The single instances and services of this World (what a static `Instance` would be elsewhere).
    WorldInstances& instances() { return m_instances; }
    const WorldInstances& instances() const { return m_instances; }
    // Makes this the running World until the returned scope ends (see Handle.h); for code that runs the
    // World's objects from outside its loop, such as a test harness calling a component directly.
    HandleTable::Running running() const { return HandleTable::Running(m_handles); }

    // Services.
    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    Random& random() { return m_random; }
    Scheduler& scheduler() { return m_scheduler; }
    RoutineRunner& routines() { return m_routines; }
    SceneManager& scenes() { return m_scenes; }
    Input& input() { return m_input; }
    Physics& physics() { return *m_physics; }
    KeyValueStore& store() { return *m_store; }
    const Clock& clock() const { return *m_clock; }
    glm::vec2 screenSize() const { return m_screenSize; }
    void setScreenSize(glm::vec2 size) { m_screenSize = size; }
    // Called at pause, at every scene change and at quit, after the store has written out what changed.
    void addWriteOutHook(std::function<void()> hook) { m_writeOutHooks.push_back(std::move(hook)); }
    // The store's outcome: on failure it has warned once and keeps every change for the next write-out.
    Result<void> writeOut();

    // Objects.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    GameObject& createObject(std::string name, GameObject& parent) { return createObject(std::move(name), &parent.transform()); }
    GameObject& instantiate(const Template& source, Transform* parent = nullptr);
    GameObject& instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr);
    void destroy(GameObject& object);
    void destroy(GameObject& object, float delay);
    void destroy(Component& component);
    void keepAcrossLoads(GameObject& object);
    // Objects and components marked for destruction and not yet destroyed (at the frame's end); it only grows
    // until then, so a change of it tells that something was marked.
    std::size_t destructionsPending() const { return m_destroyQueue.size(); }
    std::size_t objectCount() const { return m_objects.size(); }
    const std::vector<GameObject*>& roots() const { return m_roots; }

    // Finds walk active objects in scene order and skip those being destroyed. find() answers from an index
    // of objects by name, as the walk would: the first in scene order of the active objects of that name
    // (and, for a path, the first whose path below it leads to an active object).
    GameObject* find(std::string_view nameOrPath) const;
    // The first object of the name in scene order, active or not, pending destruction or not: what a walk of
    // visitAll meets first. From the same index.
    GameObject* findIncludingInactive(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template<class T>
    T* findObjectOfType() const
    {
        T* found = nullptr;
        visitActive([&](GameObject& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template<class T>
    std::vector<T*> findObjectsOfType() const
    {
        std::vector<T*> result;
        visitActive([&](GameObject& o) {
            for (T* c : o.getComponents<T>())
                result.push_back(c);
            return true;
        });
        return result;
    }
    // Calls visit(object) depth first over active objects until it returns false.
    void visitActive(const std::function<bool(GameObject&)>& visit) const;
    // Every object, active or not, in scene order.
    void visitAll(const std::function<void(GameObject&)>& visit) const;

    // Scenes. A name nobody registered is an error and leaves the current scene and any background load as
    // they were. A load goes where the scene manager's route sends it (SceneManager::setRoute).
    Result<void> loadScene(std::string_view name);
    Result<std::shared_ptr<SceneLoad>> loadSceneAsync(std::string_view name, bool allowActivation = true);
    const std::string& activeScene() const { return m_scenes.activeScene(); }
    // Runs a builder with awakening held back, as a scene load does; for tests and tools.
    void build(const std::function<void()>& builder);

    std::uint64_t fixedStepCount() const { return m_fixedSteps; }
    std::size_t liveComponentCount() const;
    // Objects and components holding a slot in this World's handle table.
    std::size_t liveHandleCount() const { return m_handles.liveCount(); }

private:
    friend class Component;
    friend class GameObject;
    friend class Transform;

    // Lifecycle, all in World.cpp.
    void attachComponent(GameObject& object, std::unique_ptr<Component> component);
    void componentEnabledChanged(Component& component);
    void setObjectActive(GameObject& object, bool active);
    void refreshHierarchyActive(GameObject& object);
    void awaken(Component& component);
    void enableComponent(Component& component);
    void disableComponent(Component& component);
    void teardown(Component& component);
    void destroyNow(GameObject& object);
    void eraseObject(GameObject& object);
    void reparent(GameObject& object, Transform* parent);
    void renameObject(GameObject& object, std::string name);
    void indexName(GameObject& object);
    void unindexName(GameObject& object);
    GameObject* findByWalking(std::string_view nameOrPath) const;
    bool findable(const GameObject& object) const;
    bool comesBefore(const GameObject& a, const GameObject& b) const;
    std::size_t rootIndex(const GameObject& object) const;
    void setRootIndex(GameObject& object, std::size_t index);
    RoutineHandle startRoutine(Component& owner, Routine routine);
    void beginBuild() { ++m_buildDepth; }
    void endBuild();

    // Frame phases.
    void activateBackgroundLoad();
    void runStarts();
    void runPhysicsSteps();
    void runInput();
    void runUpdates();
    void runLateUpdates();
    void runDestruction();
    void runRequestedLoad();
    void performLoad(const std::string& name);
    void compactUpdateList();
    // Calls `call` on every started component in the update list whose class overrides `callback`.
    template<class Fn>
    void dispatch(std::uint8_t callback, Fn&& call)
    {
        for (std::size_t i = 0; i < m_updateList.size(); ++i) {
            Component* c = m_updateList[i];
            if (c && c->m_started && c->overrides(callback))
                call(*c);
        }
    }
    void sendToObject(GameObject& object, const std::function<void(Component&)>& call);
    void sendToAll(const std::function<void(Component&)>& call);

    // First, so that it outlives every object (they leave the table as they are destroyed); the
    // instances next, whose services go after the objects.
    HandleTable m_handles;
    WorldInstances m_instances;
    Time m_time;
    Random m_random;
    Scheduler m_scheduler;
    RoutineRunner m_routines;
    SceneManager m_scenes;
    Input m_input;
    std::unique_ptr<Physics> m_physics;
    std::shared_ptr<KeyValueStore> m_store;
    std::shared_ptr<Clock> m_clock;
    glm::vec2 m_screenSize;
    std::vector<std::function<void()>> m_writeOutHooks;

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_roots;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view> {}(name); }
    };
    // Every object by its name, in no order (GameObject::m_nameSlot is each one's place in its list).
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> m_named;
    std::vector<Component*> m_updateList;
    std::vector<Component*> m_startQueue;
    std::vector<Component*> m_starting;
    std::vector<Component*> m_awakeQueue;
    std::vector<HandleId> m_destroyQueue;
    std::vector<HandleId> m_destroying;
    struct DelayedDestroy {
        HandleId object;
        double due;
    };
    std::vector<DelayedDestroy> m_delayedDestroys;
    std::uint64_t m_fixedSteps { 0 };
    int m_buildDepth { 0 };
    bool m_updateListHoles { false };
    bool m_quitRequested { false };
    bool m_shutDown { false };
};

}
