/*
 * Runs a world of game objects: it steps the frame, drives component lifecycles, and keeps the
 * lists and name index behind finds and scene loads. A component goes from attachComponent through
 * awaken and enableComponent into the start queue, which runStarts drains, and it leaves through
 * teardown. destroy() only marks and queues a handle, and runDestruction frees the storage later
 * in the step; shutdown and scene loads call destroyNow directly. Callbacks may change the world
 * while it is being walked, so queues are swapped out first, component lists are walked by index,
 * and dropped entries become null until it is time to compact.
 */
#include "World.h"

#include "KeyValueStore.h"
#include "Log.h"
#include "SystemClock.h"
#include "ui/UiInput.h"
#include "Physics.h"

#include <algorithm>

namespace engine {

namespace {

// Starts made by starts, in one frame's start pass (a spawner's body, its parts, their skins).
constexpr int kStartRounds = 8;

}

// A null store or clock in the settings is replaced by a fresh default one, so both members can be
// used without a check.
World::World(WorldSettings settings)
    : m_random(settings.seed)
    , m_physics(std::make_unique<Physics>(*this))
    , m_store(settings.store ? std::move(settings.store) : std::make_shared<KeyValueStore>())
    , m_clock(settings.clock ? std::move(settings.clock) : std::make_shared<SystemClock>())
    , m_screenSize(settings.screenSize)
{
    // The picker captures this, so it holds only while the world stays at its address.
    m_input.setWorldPicker([this](glm::vec2 point) { return m_physics->pick(point); });
    // The UI takes its share of the pointer in every world, windowed or not, so headless runs click buttons.
    UiInput::install(*this);
}

World::~World()
{
    // Does nothing if shutdown() already ran. Services go after it, once every object has been
    // torn down, so an onDestroy can still reach them.
    shutdown();
    auto scope = running();
    m_instances.destroyServices();
}

// ---- The loop -------------------------------------------------------------------------------------------

void World::step(float realDelta)
{
    // The order of the calls is what a frame promises: starts come before physics, input and
    // updates, and destruction comes after the late updates, so an object destroyed in an update
    // still exists for the rest of that frame's callbacks. Compaction waits until the passes over
    // the update list are over.
    auto scope = running();
    m_store->beginFrame();
    activateBackgroundLoad();
    m_time.beginFrame(realDelta);
    runStarts();
    runPhysicsSteps();
    runInput();
    runUpdates();
    m_scheduler.runDue(m_time.time(), m_time.frameCount());
    m_routines.resumeFrame(m_time.time(), m_time.frameCount());
    runLateUpdates();
    runDestruction();
    runRequestedLoad();
    compactUpdateList();
    m_input.note(InputNoteKind::FrameDone);
}

// Progress here is counted in frames, not in work done: with m_backgroundFrames at 10 it climbs by
// about 0.09 a step and stops at 0.9. The scene is built in one go on a later step, once
// activation is allowed; until then the load waits at 0.9.
void World::activateBackgroundLoad()
{
    auto load = m_scenes.m_background;
    if (!load)
        return;
    if (load->m_progress < 0.9f) {
        load->m_progress = std::min(0.9f, load->m_progress + 0.9f / static_cast<float>(m_scenes.m_backgroundFrames));
        return;
    }
    if (!load->m_allowActivation)
        return;
    // Cleared before the load runs, so a background load asked for while the new scene is built is
    // kept. The local pointer keeps this one alive.
    m_scenes.m_background.reset();
    performLoad(load->m_scene);
    // Set only after performLoad returns, so code that polls the load from within the build still
    // sees it unfinished.
    load->m_progress = 1.0f;
    load->m_done = true;
}

void World::runStarts()
{
    // Components made by a start() start in the same pass, so a frame never draws them unstarted (a
    // spawner's springs choose their skin when they start). The rounds are bounded: a start that makes
    // a new starter every time leaves the rest for the next frame instead of hanging it.
    for (int round = 0; round < kStartRounds && !m_startQueue.empty(); ++round) {
        // Components queued by a start() land in m_startQueue for the next round and leave the
        // list being walked alone.
        m_starting.swap(m_startQueue);
        for (Component* c : m_starting) {
            // An entry is null if its component was torn down, and unregistered if it was disabled
            // after queuing. One that was disabled and enabled again before starting is queued
            // twice, which the m_started test absorbs.
            if (c && c->m_registered && !c->m_started) {
                // Set before the call, so a component that disables and enables itself inside
                // start() is not queued to start again.
                c->m_started = true;
                c->start();
            }
        }
        m_starting.clear();
    }
}

void World::runPhysicsSteps()
{
    // A frame may hold no fixed step or several, depending on how much time has gathered.
    while (m_time.nextFixedStep()) {
        ++m_fixedSteps;
        m_time.setInFixedStep(true);
        dispatch(Callbacks::FixedUpdate, [](Component& c) { c.fixedUpdate(); });
        m_physics->step();
        // Routines resume after the physics step and so see its results. m_fixedSteps tells apart
        // the steps of one frame, which all share a frame count.
        m_routines.resumeFixed(m_time.fixedTime(), m_time.frameCount(), m_fixedSteps);
        m_time.setInFixedStep(false);
    }
}

void World::runInput()
{
    // These flags, like back and the keys below, last one step. A press and release in the same
    // batch set both down and up, while m_held keeps the later phase.
    m_input.m_down = m_input.m_up = false;
    m_input.m_back = std::exchange(m_input.m_backQueued, false);
    if (m_input.m_back)
        m_input.note(InputNoteKind::Back);
    m_input.m_keys.clear();
    m_input.m_keys.swap(m_input.m_keyQueue);
    for (const KeyPress& key : m_input.m_keys)
        if (m_input.m_observer)
            m_input.m_observer({ InputNoteKind::Key, glm::vec2(0), {}, key.text() });
    // Swapped out, so an event queued by a handler waits for the next step instead of growing the
    // list under the loop.
    m_input.m_applying.swap(m_input.m_queue);
    for (const PointerEvent& event : m_input.m_applying) {
        m_input.m_position = event.position;
        if (event.phase == PointerPhase::Move) {
            // Moves go to the UI alone; world objects get only presses and releases.
            if (m_input.m_uiHandler)
                m_input.m_uiHandler(event);
            continue;
        }
        bool pressing = event.phase == PointerPhase::Down;
        m_input.note(pressing ? InputNoteKind::PointerDown : InputNoteKind::PointerUp, event.position);
        (pressing ? m_input.m_down : m_input.m_up) = true;
        m_input.m_held = pressing;
        // A handler that returns true takes the event from the world. If it takes the release, the
        // pressed object is forgotten and gets no onPointerUp.
        if (m_input.m_uiHandler && m_input.m_uiHandler(event)) {
            if (!pressing)
                m_input.m_pressed = {};
            continue;
        }
        if (pressing) {
            GameObject* target = m_input.m_worldPicker ? m_input.m_worldPicker(event.position) : nullptr;
            // Kept as a handle, since the object may be destroyed before the release. The release
            // goes to this object wherever the pointer is by then.
            m_input.m_pressed = target ? target->handle() : HandleId {};
            if (target && target->activeInHierarchy())
                sendToObject(*target, [](Component& c) { c.onPointerDown(); });
        } else if (GameObject* pressed = m_input.pressedObject()) {
            m_input.m_pressed = {};
            if (pressed->activeInHierarchy())
                sendToObject(*pressed, [](Component& c) { c.onPointerUp(); });
        }
    }
    m_input.m_applying.clear();
    std::vector<TextEdit> edits;
    // Edits are taken out before the handler runs, so any it queues wait for the next step. With
    // no handler set they are dropped.
    edits.swap(m_input.m_textQueue);
    for (const TextEdit& edit : edits) {
        if (m_input.m_textHandler)
            m_input.m_textHandler(edit);
    }
}

void World::runUpdates()
{
    dispatch(Callbacks::Update, [](Component& c) { c.update(); });
}

void World::runLateUpdates()
{
    dispatch(Callbacks::LateUpdate, [](Component& c) { c.lateUpdate(); });
}

void World::runDestruction()
{
    for (std::size_t i = 0; i < m_delayedDestroys.size();) {
        // The small tolerance lets an entry count as due when rounding leaves the clock a hair
        // short. destroy() only queues here, so the object goes in the pass below, in this same
        // step.
        if (m_delayedDestroys[i].due <= m_time.time() + 1e-9) {
            if (auto* object = static_cast<GameObject*>(HandleTable::resolve(m_delayedDestroys[i].object)))
                destroy(*object);
            m_delayedDestroys.erase(m_delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // onDestroy may destroy more; those go in the same pass.
    while (!m_destroyQueue.empty()) {
        m_destroying.swap(m_destroyQueue);
        for (HandleId id : m_destroying) {
            // Null if the target is already gone, for example a child queued on its own whose
            // parent was destroyed earlier in the pass. Both casts then fail and the entry is
            // skipped.
            Object* target = HandleTable::resolve(id);
            if (auto* object = dynamic_cast<GameObject*>(target)) {
                destroyNow(*object);
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                GameObject& owner = component->gameObject();
                teardown(*component);
                auto& list = owner.m_components;
                // Looked up after teardown, not before, since onDestroy may have changed the
                // owner's list. Erasing the entry frees the component.
                list.erase(std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; }));
            }
        }
        m_destroying.clear();
    }
}

void World::runRequestedLoad()
{
    if (!m_scenes.m_requested)
        return;
    // Name and request are taken out before the load, so a loadScene() called while the new scene
    // is built stays pending for the next step.
    std::string name = std::move(*m_scenes.m_requested);
    m_scenes.m_requested.reset();
    performLoad(name);
    // The frame is drawn after this step: starting the new scene now means no frame shows it before its
    // components have set it up (a control that appears by level, a pop-up that opens at once).
    runStarts();
}

void World::compactUpdateList()
{
    if (!m_updateListHoles)
        return;
    // Slides live entries down in their old order: [A, null, B] becomes [A, B], and B's
    // m_listIndex goes from 2 to 1. The index must follow, because disableComponent uses it to
    // find the slot.
    std::size_t out = 0;
    for (Component* c : m_updateList) {
        if (c) {
            c->m_listIndex = out;
            m_updateList[out++] = c;
        }
    }
    m_updateList.resize(out);
    m_updateListHoles = false;
}

void World::sendToObject(GameObject& object, const std::function<void(Component&)>& call)
{
    // Index loop: a callback may add components to its own object.
    for (std::size_t i = 0; i < object.m_components.size(); ++i) {
        Component* c = object.m_components[i].get();
        // Being enabled is not asked for: a disabled component that has awoken still gets the
        // call.
        if (c->m_awoken && !c->m_destroying)
            call(*c);
    }
}

void World::sendToAll(const std::function<void(Component&)>& call)
{
    // Handles are gathered before any call, because a callback may create or remove objects.
    // Components made during the calls are left out, and those gone by their turn resolve to null.
    std::vector<HandleId> targets;
    visitActive([&](GameObject& o) {
        for (auto& c : o.m_components) {
            if (c->m_awoken)
                targets.push_back(c->handle());
        }
        return true;
    });
    for (HandleId id : targets) {
        if (auto* c = static_cast<Component*>(HandleTable::resolve(id)))
            call(*c);
    }
}

void World::setApplicationPaused(bool paused)
{
    auto scope = running();
    m_input.note(paused ? InputNoteKind::Paused : InputNoteKind::Resumed);
    // Sent before the write-out below, so what components put in the store on pausing is written
    // with it.
    sendToAll([paused](Component& c) { c.onApplicationPause(paused); });
    // A failed write-out keeps its changes for the next one and has been warned about by the store.
    if (paused)
        static_cast<void>(writeOut());
}

void World::setApplicationFocused(bool focused)
{
    auto scope = running();
    m_input.note(focused ? InputNoteKind::FocusGained : InputNoteKind::FocusLost);
    sendToAll([focused](Component& c) { c.onApplicationFocus(focused); });
}

Result<void> World::writeOut()
{
    auto scope = running();
    // The hooks run even if the store fails, and the result speaks for the store alone.
    Result<void> written = m_store->writeOut();
    for (auto& hook : m_writeOutHooks)
        hook();
    return written;
}

void World::shutdown()
{
    if (m_shutDown)
        return;
    // Set first, so a quit callback that calls shutdown() again returns at once.
    m_shutDown = true;
    auto scope = running();
    sendToAll([](Component& c) { c.onApplicationQuit(); });
    // The store warns if this last write-out fails; its own destructor tries once more.
    static_cast<void>(writeOut());
    // The list is read afresh each time round, so a root made by an onDestroy is destroyed too.
    // destroyNow takes the object out of m_roots, which moves the loop on.
    while (!m_roots.empty())
        destroyNow(*m_roots.back());
    m_delayedDestroys.clear();
    m_destroyQueue.clear();
}

// ---- Objects and components ---------------------------------------------------------------------------

GameObject& World::createObject(std::string name, Transform* parent)
{
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    // Remembers the slot in m_objects so that eraseObject can remove the object without a search.
    ref.m_storageIndex = m_objects.size();
    m_objects.push_back(std::move(object));
    indexName(ref);
    if (parent) {
        ref.m_transform.m_parent = parent;
        parent->m_children.push_back(&ref.m_transform);
        ref.m_activeInHierarchy = parent->gameObject().activeInHierarchy();
    } else {
        m_roots.push_back(&ref);
        ref.m_activeInHierarchy = true;
    }
    ref.m_transform.markDirty();
    return ref;
}

GameObject& World::instantiate(const Template& source, Transform* parent)
{
    auto scope = running();
    // Holds back awakening until endBuild, so an awake() finds the whole tree in place and not
    // just the parts built so far.
    beginBuild();
    GameObject& root = createObject(source.name + "(Clone)", parent);
    if (source.build)
        source.build(root);
    endBuild();
    return root;
}

GameObject& World::instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation, Transform* parent)
{
    auto scope = running();
    beginBuild();
    GameObject& root = createObject(source.name + "(Clone)", parent);
    if (source.build)
        source.build(root);
    // Set after the template's own build, so it overrides a root pose given there, and before
    // endBuild, so awake() already reads the final pose.
    root.transform().setPositionAndRotation(position, rotation);
    endBuild();
    return root;
}

void World::build(const std::function<void()>& builder)
{
    auto scope = running();
    beginBuild();
    builder();
    endBuild();
}

void World::endBuild()
{
    // Only the outermost build awakens. With an instantiate inside build() the depth goes 1, 2, 1,
    // 0, and the queue waits for the 0.
    if (--m_buildDepth > 0)
        return;
    // Awakening may build more (a template made in awake()); those join the queue and are handled here too.
    for (std::size_t i = 0; i < m_awakeQueue.size(); ++i) {
        Component* c = m_awakeQueue[i];
        // Null entries were torn down meanwhile. Components of an inactive object are passed over;
        // refreshHierarchyActive awakens them when the object first becomes active.
        if (c && !c->m_destroying && c->m_object->activeInHierarchy())
            awaken(*c);
    }
    m_awakeQueue.clear();
}

void World::attachComponent(GameObject& object, std::unique_ptr<Component> component)
{
    auto scope = running();
    Component& c = *component;
    c.join(m_handles);
    c.m_object = &object;
    // Stored before awakening, so awake() already finds the component on its object.
    object.m_components.push_back(std::move(component));
    if (m_buildDepth > 0)
        m_awakeQueue.push_back(&c);
    else if (object.activeInHierarchy())
        awaken(c);
}

void World::awaken(Component& c)
{
    if (!c.m_awoken) {
        // Set before the call and not cleared again, so awake() runs once however often the object
        // is switched off and on.
        c.m_awoken = true;
        c.awake();
    }
    // Asked after awake(), which may have disabled or destroyed the component or deactivated its
    // object.
    if (c.m_enabled && !c.m_registered && !c.m_destroying && c.m_object->activeInHierarchy())
        enableComponent(c);
}

void World::enableComponent(Component& c)
{
    c.m_registered = true;
    // Only classes with a per-frame callback join the update list: most components of a level (colliders,
    // renderers, a spring's parts) have none, and the three passes of every frame would walk them all.
    if (c.overrides(Callbacks::FixedUpdate | Callbacks::Update | Callbacks::LateUpdate)) {
        c.m_listIndex = m_updateList.size();
        m_updateList.push_back(&c);
    }
    // A component that was disabled before its first start is queued again here, since its earlier
    // entry may have been skipped.
    if (!c.m_started)
        m_startQueue.push_back(&c);
    c.onEnable();
}

void World::disableComponent(Component& c)
{
    c.m_registered = false;
    // Components without a per-frame callback hold no slot, so the index is checked against the
    // list before use.
    if (c.m_listIndex < m_updateList.size() && m_updateList[c.m_listIndex] == &c) {
        // Emptied rather than erased: a pass may be walking the list, and erasing would shift the
        // slots other components remember.
        m_updateList[c.m_listIndex] = nullptr;
        m_updateListHoles = true;
    }
    c.m_listIndex = static_cast<std::size_t>(-1);
    c.onDisable();
}

void World::componentEnabledChanged(Component& c)
{
    // Until the component has awoken and its object is active, the change rests in m_enabled
    // alone; awaken reads it when the time comes.
    if (!c.m_awoken || c.m_destroying || !c.m_object->activeInHierarchy())
        return;
    auto scope = running();
    if (c.m_enabled && !c.m_registered)
        enableComponent(c);
    else if (!c.m_enabled && c.m_registered)
        disableComponent(c);
}

void World::setObjectActive(GameObject& object, bool active)
{
    if (object.m_activeSelf == active)
        return;
    auto scope = running();
    object.m_activeSelf = active;
    refreshHierarchyActive(object);
}

void World::refreshHierarchyActive(GameObject& object)
{
    Transform* parent = object.m_transform.parent();
    bool now = object.m_activeSelf && (!parent || parent->gameObject().activeInHierarchy());
    // Stops the walk where nothing changes: a child switched off by its own flag stays inactive
    // when its parent is activated, and nothing below it is visited.
    if (now == object.m_activeInHierarchy)
        return;
    object.m_activeInHierarchy = now;
    for (std::size_t i = 0; i < object.m_components.size(); ++i) {
        Component& c = *object.m_components[i];
        if (c.m_destroying)
            continue;
        if (now) {
            // While a build runs, its queue awakens new components once the whole tree is wired.
            if (c.m_awoken || m_buildDepth == 0)
                awaken(c);
        } else if (c.m_registered) {
            disableComponent(c);
        }
        if (!object.m_activeInHierarchy && now)
            return; // a callback deactivated the object again; that call finished the work
    }
    // Routines tied to the object end with its deactivation, after its components got onDisable.
    // Activating it again does not bring them back.
    if (!now)
        m_routines.stopObject(&object);
    for (std::size_t i = 0; i < object.m_transform.m_children.size(); ++i)
        refreshHierarchyActive(object.m_transform.m_children[i]->gameObject());
}

void World::reparent(GameObject& object, Transform* parent)
{
    auto scope = running();
    Transform& t = object.m_transform;
    if (t.m_parent)
        t.detachFromParent();
    else
        std::erase(m_roots, &object);
    if (parent) {
        t.m_parent = parent;
        parent->m_children.push_back(&t);
    } else {
        m_roots.push_back(&object);
    }
    // Before any callback the activation below makes: what it reads of the pose is under the new parent.
    t.markDirty();
    refreshHierarchyActive(object);
}

void World::renameObject(GameObject& object, std::string name)
{
    // Must come before the name changes, as the index entry is looked up by the old one.
    unindexName(object);
    object.m_name = std::move(name);
    indexName(object);
}

void World::indexName(GameObject& object)
{
    auto& list = m_named.try_emplace(object.m_name).first->second;
    object.m_nameSlot = list.size();
    list.push_back(&object);
}

void World::unindexName(GameObject& object)
{
    auto named = m_named.find(object.m_name);
    auto& list = named->second;
    // The last entry fills the gap: removing A from [A, B, C] leaves [C, B] with C's slot now 0.
    // The lists are therefore in no scene order, and finds have to sort them out through
    // comesBefore.
    list[object.m_nameSlot] = list.back();
    list[object.m_nameSlot]->m_nameSlot = object.m_nameSlot;
    list.pop_back();
    // Names made up as a game goes ("Coin(Clone)7") would otherwise pile up empty lists for a long run.
    if (list.empty())
        m_named.erase(named);
}

std::size_t World::rootIndex(const GameObject& object) const
{
    return static_cast<std::size_t>(std::find(m_roots.begin(), m_roots.end(), &object) - m_roots.begin());
}

void World::setRootIndex(GameObject& object, std::size_t index)
{
    // Taken out first, so the index counts positions among the other roots. One past the end puts
    // the object last.
    std::erase(m_roots, &object);
    m_roots.insert(m_roots.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_roots.size())), &object);
}

void World::destroy(GameObject& object)
{
    if (object.m_destroying)
        return;
    // The whole subtree is marked at once, so finds pass over it from now on, though it is freed
    // later. Only the top is queued, since destroyNow takes the children along.
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.m_destroying = true;
        for (Transform* child : o.m_transform.m_children)
            mark(child->gameObject());
    };
    mark(object);
    m_destroyQueue.push_back(object.handle());
}

void World::destroy(GameObject& object, float delay)
{
    if (delay <= 0) {
        destroy(object);
        return;
    }
    // The object is not marked yet: it stays findable and running until due. The handle covers its
    // being destroyed earlier by other means.
    m_delayedDestroys.push_back({ object.handle(), m_time.time() + delay });
}

void World::destroy(Component& component)
{
    if (component.m_destroying)
        return;
    component.m_destroying = true;
    m_destroyQueue.push_back(component.handle());
}

void World::keepAcrossLoads(GameObject& object)
{
    Transform& root = object.transform().root();
    // The flag goes on the root because performLoad looks only at roots, so the whole tree is
    // kept, not just this object.
    root.gameObject().m_keepAcrossLoads = true;
}

void World::teardown(Component& c)
{
    c.m_destroying = true;
    // onDisable comes before onDestroy, and a component that never awoke gets neither.
    if (c.m_registered)
        disableComponent(c);
    if (c.m_awoken)
        c.onDestroy();
    m_routines.stopOwnedBy(&c);
    m_scheduler.cancelAll(c);
    // Nulled rather than erased, because endBuild walks its queue by index. Left in place, the
    // pointers would dangle once the component is freed.
    std::replace(m_startQueue.begin(), m_startQueue.end(), &c, static_cast<Component*>(nullptr));
    std::replace(m_awakeQueue.begin(), m_awakeQueue.end(), &c, static_cast<Component*>(nullptr));
}

void World::destroyNow(GameObject& object)
{
    object.m_destroying = true;
    if (object.m_transform.m_parent)
        object.m_transform.detachFromParent();
    else
        std::erase(m_roots, &object);
    m_routines.stopObject(&object);
    // Children first, so that a parent's onDestroy still sees none of them alive in finds.
    while (!object.m_transform.m_children.empty()) {
        GameObject& child = object.m_transform.m_children.back()->gameObject();
        destroyNow(child);
    }
    // All components are torn down before eraseObject frees any, so an onDestroy can still touch
    // its siblings.
    for (auto& c : object.m_components)
        teardown(*c);
    eraseObject(object);
}

void World::eraseObject(GameObject& object)
{
    unindexName(object);
    std::size_t index = object.m_storageIndex;
    // The last object moves into the gap: erasing slot 1 of 4 puts the object from slot 3 there
    // and updates its index. pop_back then frees the erased object.
    if (index != m_objects.size() - 1) {
        std::swap(m_objects[index], m_objects.back());
        m_objects[index]->m_storageIndex = index;
    }
    m_objects.pop_back();
}

RoutineHandle World::startRoutine(Component& owner, Routine routine)
{
    // Bound to both component and object: teardown stops it by the first, deactivation by the
    // second. Disabling just the component does not stop it here.
    return m_routines.start(std::move(routine), &owner, &owner.gameObject(), m_time.time(), m_time.frameCount(), m_fixedSteps);
}

std::size_t World::liveComponentCount() const
{
    std::size_t count = 0;
    for (const auto& o : m_objects)
        count += o->m_components.size();
    return count;
}

// ---- Finding ------------------------------------------------------------------------------------------

void World::visitActive(const std::function<bool(GameObject&)>& visit) const
{
    // Returning true means carry on, so an inactive branch is skipped without ending the walk,
    // while false unwinds it entirely. visit must not add, move or remove objects, as the child
    // and root lists are iterated directly.
    std::function<bool(GameObject&)> walk = [&](GameObject& o) {
        if (!o.m_activeInHierarchy || o.m_destroying)
            return true;
        if (!visit(o))
            return false;
        for (Transform* child : o.m_transform.m_children) {
            if (!walk(child->gameObject()))
                return false;
        }
        return true;
    };
    for (GameObject* root : m_roots) {
        if (!walk(*root))
            return;
    }
}

void World::visitAll(const std::function<void(GameObject&)>& visit) const
{
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        visit(o);
        for (Transform* child : o.m_transform.m_children)
            walk(child->gameObject());
    };
    for (GameObject* root : m_roots)
        walk(*root);
}

namespace {

// Above this many findable objects of one name, ordering them costs more than the walk.
constexpr std::size_t kMostOrderedCandidates = 16;

std::size_t depthOf(const Transform* t)
{
    std::size_t depth = 0;
    for (; t->parent(); t = t->parent())
        ++depth;
    return depth;
}

}

// What the walk of visitActive reaches: every object from its root down active and none being destroyed.
bool World::findable(const GameObject& object) const
{
    // Every ancestor is checked, as the object's own flags may lag: destroyNow marks only the
    // object it is called on, and its children when their turn comes.
    for (const Transform* t = &object.m_transform; t; t = t->m_parent) {
        const GameObject& o = t->gameObject();
        if (!o.m_activeInHierarchy || o.m_destroying)
            return false;
    }
    return true;
}

// Whether a depth-first walk from the roots meets a before b (a != b).
bool World::comesBefore(const GameObject& a, const GameObject& b) const
{
    const Transform* x = &a.m_transform;
    const Transform* y = &b.m_transform;
    std::size_t dx = depthOf(x);
    std::size_t dy = depthOf(y);
    // Lifts the deeper object to the other's depth. With a at depth 3 and b at depth 1, x climbs
    // two parents; landing on y means b is an ancestor of a.
    for (; dx > dy; --dx) {
        x = x->m_parent;
        if (x == y)
            return false; // b holds a, and a walk meets the holder first
    }
    for (; dy > dx; --dy) {
        y = y->m_parent;
        if (y == x)
            return true;
    }
    // Climbs both sides in step until they are siblings, whose order in the shared list decides.
    // Two roots share a null parent, so the loop ends there as well.
    while (x->m_parent != y->m_parent) {
        x = x->m_parent;
        y = y->m_parent;
    }
    if (const Transform* parent = x->m_parent) {
        for (const Transform* child : parent->m_children) {
            if (child == x || child == y)
                return child == x;
        }
        return false;
    }
    for (const GameObject* root : m_roots) {
        if (root == &x->gameObject() || root == &y->gameObject())
            return root == &x->gameObject();
    }
    return false;
}

GameObject* World::find(std::string_view nameOrPath) const
{
    // For "Board/Lid" the index is asked for "Board" and the rest is looked up below each match.
    // Without a slash the whole text is the name.
    const auto slash = nameOrPath.find('/');
    const auto named = m_named.find(nameOrPath.substr(0, slash));
    if (named == m_named.end())
        return nullptr;
    GameObject* ordered[kMostOrderedCandidates];
    std::size_t count = 0;
    for (GameObject* candidate : named->second) {
        if (!findable(*candidate))
            continue;
        // A seventeenth findable match gives up on ordering; the walk meets objects in scene order
        // and gives the same answer.
        if (count == kMostOrderedCandidates)
            return findByWalking(nameOrPath);
        // Insertion into scene order: the lists are a handful long.
        std::size_t at = count++;
        for (; at > 0 && comesBefore(*candidate, *ordered[at - 1]); --at)
            ordered[at] = ordered[at - 1];
        ordered[at] = candidate;
    }
    if (slash == std::string_view::npos)
        return count > 0 ? ordered[0] : nullptr;
    // Each match is tried in scene order, so a first "Board" with no active "Lid" does not hide a
    // later one that has it.
    for (std::size_t i = 0; i < count; ++i) {
        Transform* t = ordered[i]->transform().find(nameOrPath.substr(slash + 1));
        if (t && t->gameObject().activeInHierarchy())
            return &t->gameObject();
    }
    return nullptr;
}

GameObject* World::findIncludingInactive(std::string_view name) const
{
    const auto named = m_named.find(name);
    if (named == m_named.end())
        return nullptr;
    const auto& candidates = named->second;
    // Counts all objects of the name, as inactive ones qualify here. The name is taken whole, with
    // no path after a slash.
    if (candidates.size() > kMostOrderedCandidates) {
        GameObject* found = nullptr;
        visitAll([&](GameObject& object) {
            // visitAll cannot be stopped early, so the test on found keeps the first match from
            // being overwritten.
            if (!found && object.name() == name)
                found = &object;
        });
        return found;
    }
    GameObject* first = nullptr;
    for (GameObject* candidate : candidates) {
        if (!first || comesBefore(*candidate, *first))
            first = candidate;
    }
    return first;
}

GameObject* World::findByWalking(std::string_view nameOrPath) const
{
    auto slash = nameOrPath.find('/');
    auto first = nameOrPath.substr(0, slash);
    GameObject* found = nullptr;
    visitActive([&](GameObject& o) {
        if (o.name() != first)
            return true;
        if (slash == std::string_view::npos) {
            found = &o;
            return false;
        }
        Transform* t = o.transform().find(nameOrPath.substr(slash + 1));
        if (t && t->gameObject().activeInHierarchy()) {
            found = &t->gameObject();
            return false;
        }
        return true;
    });
    return found;
}

GameObject* World::findWithTag(std::string_view tag) const
{
    GameObject* found = nullptr;
    visitActive([&](GameObject& o) {
        if (o.tag() == tag)
            found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const
{
    std::vector<GameObject*> result;
    visitActive([&](GameObject& o) {
        if (o.tag() == tag)
            result.push_back(&o);
        return true;
    });
    return result;
}

// ---- Scenes -------------------------------------------------------------------------------------------

static Error unregisteredScene(std::string_view name)
{
    return Error { format("Scene \"{0}\" is not registered; nothing was loaded", name) };
}

Result<void> World::loadScene(std::string_view asked)
{
    const std::string name = m_scenes.routed(asked);
    if (!m_scenes.hasScene(name))
        return unregisteredScene(name);
    // Only noted here; the load happens near the end of a step, so the caller's scene stays intact
    // until then. A later request in the same step replaces this one.
    m_scenes.m_requested = name;
    return {};
}

Result<std::shared_ptr<SceneLoad>> World::loadSceneAsync(std::string_view asked, bool allowActivation)
{
    const std::string name = m_scenes.routed(asked);
    if (!m_scenes.hasScene(name))
        return unregisteredScene(name);
    auto load = std::make_shared<SceneLoad>(name);
    load->m_allowActivation = allowActivation;
    if (m_scenes.m_background)
        Log::warning("Background load of \"{0}\" replaced by \"{1}\"", m_scenes.m_background->m_scene, name);
    m_scenes.m_background = load;
    return load;
}

void World::performLoad(const std::string& name)
{
    const SceneBuilder* builder = m_scenes.builder(name);
    if (!builder)
        return;
    // A failed write-out keeps its changes for the next one and has been warned about by the store.
    static_cast<void>(writeOut());
    // Gathered first, because destroyNow erases from m_roots.
    std::vector<GameObject*> leaving;
    for (GameObject* root : m_roots) {
        if (!root->m_keepAcrossLoads)
            leaving.push_back(root);
    }
    for (GameObject* root : leaving)
        destroyNow(*root);
    // Set before the build, so the new scene's builder and awake() calls already see its name as
    // the active one.
    m_scenes.m_active = name;
    ++m_scenes.m_loadCount;
    // Copied because the pointer leads into the scene registry, which the builder could change
    // while it runs.
    SceneBuilder copy = *builder;
    build([&] { copy(*this); });
    // Listeners are told after build() returns, when the scene's active components have awoken but
    // their start() is still to come.
    for (auto& listener : m_scenes.m_listeners)
        listener(name);
}

}
