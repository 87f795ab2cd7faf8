#include "GameBoard.h"

#include "UiBuild.h"

#include "BoardDressing.h"

#include "SpringTemplate.h"
#include "Theme.h"

#include "game/row/AddpLUSoNE.h"
#include "game/level/GameManager.h"
#include "game/row/Locked.h"
#include "game/row/Slot.h"
#include "game/row/SlotControl.h"
#include "game/row/SlotManager.h"
#include "game/level/TimerSystem.h"
#include "game/menus/DisableOnStart.h"
#include "game/springs/SamePosition.h"
#include "game/springs/SpawnSpring.h"
#include "game/state/StoredKeys.h"

#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/AudioSynth.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleEffect.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

namespace content {

namespace {

constexpr const char* kUntimedMark = "No time limit";
constexpr float kMarkerSpacing = kRowMarkerSpacing;
// Where a spawner's count badge stands: this far behind the spring's rear end, and no nearer than the
// clearance to another spawner's badge.
constexpr float kCountBehindFoot = 0.55f;
constexpr float kCountClearance = 1.0f;
// Past the rest point, where a badge stands when there is no room behind the foot (the end rests short of it).
constexpr float kCountPastTheEnd = 0.1f;

// The mesh goes on a child object, so its scale and offset leave the parent's collider untouched:
// a lock shows a 0.7 box around a 0.5 trigger.
void addVisual(engine::GameObject& parent, const char* name, engine::MeshShape shape, const glm::vec3& scale, const engine::MaterialRef& material,
    const glm::vec3& offset = glm::vec3(0))
{
    auto& visual = parent.world().createObject(name, parent);
    visual.transform().setLocalPosition(offset);
    visual.transform().setLocalScale(scale);
    visual.addComponent<engine::MeshRenderer>(engine::makeMesh(shape), material);
}

void buildCamera(engine::World& world)
{
    auto& object = world.createObject("Main Camera");
    object.setTag("MainCamera");
    auto& camera = object.addComponent<engine::Camera>();
    camera.setFieldOfView(60);
    camera.setClipPlanes(0.3f, 100);
    camera.setBackgroundGradient(palette::kSkyTop, palette::kSkyBottom);
    object.transform().setPosition({ 0, 19.5f, -12.5f });
    // Must follow setPosition, because the direction is worked out from where the camera stands.
    // Here it drops 19.5 over 13 units forward, a downward tilt of about 56 degrees.
    object.transform().lookAt({ 0, 0, 0.5f });
}

// Only adds the clip and returns the component; starting it is left to whoever holds the
// reference. The two beats, 1.2 and then a weaker 1.12, end at scale 1 after 0.6 seconds, so a
// finished run leaves the size unchanged.
engine::Animation& addWarningPulse(engine::GameObject& object)
{
    auto& animation = object.addComponent<engine::Animation>();
    animation.addClip({ "TimeIsRunningOut",
        { { "", engine::AnimatedProperty::Scale,
            { { 0.0f, { 1, 1, 1, 0 } }, { 0.15f, { 1.2f, 1.2f, 1, 0 } }, { 0.3f, { 1, 1, 1, 0 } }, { 0.45f, { 1.12f, 1.12f, 1, 0 } }, { 0.6f, { 1, 1, 1, 0 } } } } } });
    return animation;
}

void buildTimer(engine::World& world, Board& board, engine::GameObject& canvas)
{
    auto& object = uiObject(world, "Timer", canvas, { 0.5f, 1.0f }, { 0, -130 }, { 360, 130 });
    auto& image = object.addComponent<engine::UiImage>();
    image.shape = engine::UiShape::RoundedRectangle;
    // The countdown starts with the first press anywhere, so the button itself must not swallow presses.
    image.raycastTarget = false;
    // Only a running time is ever written here, so an untimed level (the first five keep a scene time of 0)
    // says so calmly instead of showing a clock that has run out or a blank one.
    // One line high: the mark shrinks to a line of its own rather than wrapping.
    auto& label = sizedText(world, "TimerText", object, kUntimedMark, 72, { 0, 0 }, { 340, 90 });
    label.minFontSize = 36;
    label.color = palette::kTextDark;
    label.outlineWidth = 0;
    auto& timer = object.addComponent<TimerSystem>();
    engine::set(timer, &TimerSystem::timerText, label);
    engine::set(timer, &TimerSystem::ButtonImage, image);
    engine::set(timer, &TimerSystem::TimeIsRunningOut, addWarningPulse(object));
    engine::set(timer, &TimerSystem::color, { 1.0f, 0.35f, 0.3f, 1 });
    board.timer = timer;
}

Slot& buildSlot(engine::World& world, engine::GameObject& parent, int number, const glm::vec3& at, GameManager& manager)
{
    auto& object = world.createObject("MainPosition" + std::to_string(number), parent);
    // Taps go through the row to the springs; locks and merge detectors still see the slot.
    object.setLayer(engine::Layers::IgnoreRaycast);
    object.transform().setPosition(at);
    object.addComponent<engine::BoxCollider>().setSize({ 0.8f, 0.4f, 0.8f });
    addHolderWell(object);
    auto& slot = object.addComponent<Slot>();
    engine::set(slot, &Slot::gameManager, manager);
    return slot;
}

// Where each spawner's count badge stands, along the spawner's own axis: behind the foot, or just past the
// spring's front end where another spawner's place behind its foot is too near (feet close together, as in a
// fan, would put their badges on top of each other).
std::vector<float> countOffsets(const LevelLayout& layout)
{
    std::vector<glm::vec2> behind;
    for (const SpawnerLayout& spawner : layout.spawners) {
        const glm::vec2 foot(spawner.position.x, spawner.position.z);
        behind.push_back(foot - glm::normalize(glm::vec2(spawner.restPoint.x, spawner.restPoint.z) - foot) * kCountBehindFoot);
    }
    std::vector<float> offsets;
    for (std::size_t i = 0; i < layout.spawners.size(); ++i) {
        bool crowded = false;
        for (std::size_t k = 0; k < behind.size(); ++k)
            crowded = crowded || (k != i && glm::length(behind[k] - behind[i]) < kCountClearance);
        const SpawnerLayout& spawner = layout.spawners[i];
        const float span = glm::length(glm::vec2(spawner.restPoint.x - spawner.position.x, spawner.restPoint.z - spawner.position.z));
        offsets.push_back(crowded ? span + kCountPastTheEnd : -kCountBehindFoot);
    }
    return offsets;
}

// How many springs a spawner still holds: a small badge on the spawner's axis (see countOffsets), pinned over
// that point of the board. The spawner writes its count into the text every frame.
void addSpringCount(engine::World& world, const Board& board, engine::GameObject& spawnerObject, SpawnSpring& spawner, float along)
{
    engine::GameObject* holder = board.springCounts.get();
    if (!holder)
        return;
    auto& foot = world.createObject("CountPoint", spawnerObject);
    foot.transform().setLocalPosition({ 0, 0, along });
    auto& badge = uiObject(world, ("SpringCount" + spawnerObject.name().substr(std::string_view("SpringSpawner").size())).c_str(), *holder,
        { 0.5f, 0.5f }, { 0, 0 }, { 64, 64 });
    // Square-cornered, so it does not read as one of the round colour symbols.
    image(badge, palette::kCountBadge, engine::UiShape::RoundedRectangle).raycastTarget = false;
    engine::UiText& count = sizedText(world, "Count", badge, "", 40, { 0, 0 }, { 64, 60 });
    count.outlineWidth = 0;
    engine::set(badge.addComponent<SamePosition>(), &SamePosition::target, foot);
    engine::set(spawner, &SpawnSpring::springsText, count);
}

}

// Places are numbered from 1: number 1 gives kRowFirstX, and number 7 lies six spacings further
// along x. Markers, slots and locks take their position from here, which keeps them aligned.
glm::vec3 rowMarkerPoint(int number)
{
    return { kRowFirstX + kMarkerSpacing * static_cast<float>(number - 1), 0, kRowZ };
}

int currentLevel(const engine::KeyValueStore& store)
{
    const int level = store.getInt(keys::MyLevel, 1);
    return level < 1 ? 1 : level;
}

namespace {

// The holder row: its markers "Pos1".."Pos7", its slots "MainPosition1".."MainPosition7" (six in play, the
// seventh waiting for the key booster's reveal) and the reveal "AddPlusOne".
void buildRow(engine::World& world, Board& board, GameManager& manager)
{
    auto& arena = world.createObject("PartOfArena");
    board.arena = arena;
    auto& control = arena.addComponent<SlotControl>();
    auto& slotManager = arena.addComponent<SlotManager>();
    board.slotControl = control;
    board.slotManager = slotManager;
    engine::set(manager, &GameManager::slotManager, slotManager);
    dressBoard(arena, rowMarkerPoint(1).x, rowMarkerPoint(7).x, kRowZ);

    for (int n = 1; n <= 7; ++n) {
        auto& marker = world.createObject("Pos" + std::to_string(n), arena);
        marker.transform().setPosition(rowMarkerPoint(n));
        // The place's mark, for laying out the board; hidden as the scene wakes, so play never shows it.
        marker.addComponent<engine::MeshRenderer>(engine::makeMesh(engine::MeshShape::Box), engine::makeMaterial("RowMarker", { 1, 0, 1, 1 }));
        marker.addComponent<DisableOnStart>();
        board.markers[static_cast<std::size_t>(n - 1)] = marker;
    }
    for (int n = 1; n <= 7; ++n) {
        Slot& slot = buildSlot(world, arena, n, rowMarkerPoint(n), manager);
        board.slots[static_cast<std::size_t>(n - 1)] = slot;
        engine::add(slotManager, &SlotManager::slotObjects, slot.gameObject());
        if (n <= kRowSlots) {
            engine::add(control, &SlotControl::slots, slot);
            engine::add(control, &SlotControl::positions, board.markers[static_cast<std::size_t>(n - 1)]);
        }
    }
    board.slots[6]->gameObject().setActive(false);
    addClosedPlace(arena, rowMarkerPoint(7));
    auto& plus = world.createObject("AddPlusOne", arena).addComponent<AddpLUSoNE>();
    engine::set(plus, &AddpLUSoNE::slotControl, control);
    engine::set(plus, &AddpLUSoNE::Position7, board.markers[6]);
    engine::set(plus, &AddpLUSoNE::slot7, board.slots[6]);
    board.plusOne = plus;
}

// Where the punch booster sends the springs it knocks off: a slot of its own, above and behind the board.
void buildPunchSlot(engine::World& world, Board& board, GameManager& manager)
{
    auto& punchObject = world.createObject("PunchPosition");
    punchObject.setLayer(engine::Layers::IgnoreRaycast);
    punchObject.transform().setPosition({ 0, 4, -9 });
    auto& punchVolume = punchObject.addComponent<engine::BoxCollider>();
    punchVolume.setTrigger(true);
    punchVolume.setSize({ 1.5f, 1.5f, 1.5f });
    auto& punch = punchObject.addComponent<Slot>();
    engine::set(punch, &Slot::Punch, true);
    engine::set(punch, &Slot::gameManager, manager);
    board.punch = punch;
}

void buildBoardSounds(engine::World& world)
{
    addSound(world, "BouncySoundFX", "pop");
    addSound(world, "CantSoundFX", "refuse");
    addSound(world, "PunchSoundFx", "pop");
    addSound(world, "PunchSoundFx2", "whoosh");
    addSound(world, "Merging", "whoosh");
    addSound(world, "MergeSound", "merge");
    addSound(world, "RunningOutTimerSoundFx", "click", true);
}

// Confetti in the springs' own colours, drifting down slowly enough to be seen over the win panel.
void buildWinConfetti(engine::World& world, GameManager& manager)
{
    auto& fxObject = world.createObject("WinFX");
    fxObject.transform().setPosition({ 0, 2, 0 });
    auto& fx = fxObject.addComponent<engine::ParticleEffect>();
    fx.count = 120;
    fx.speed = 7;
    fx.lifetime = 1.6f;
    fx.size = 0.16f;
    fx.gravity = { 0, -3.5f, 0 };
    for (ColorOption option : kAllColorOptions)
        fx.colors.push_back(springMaterial(option)->color);
    engine::set(manager, &GameManager::FX, fx);
}

}

Board buildBoard(engine::World& world)
{
    Board board;
    // Scene order matters for finds: the board comes before the many spring objects.
    auto& manager = world.createObject("GameManager").addComponent<GameManager>();
    board.gameManager = manager;
    buildRow(world, board, manager);
    buildPunchSlot(world, board, manager);
    world.createObject("GemsSystem");
    buildBoardSounds(world);
    buildCamera(world);

    auto& canvasObject = world.createObject("Canvas");
    canvasObject.addComponent<engine::Canvas>().setTopInset(kBannerInset);
    board.canvas = canvasObject;
    // Under every control of the canvas, as the board's own marks.
    auto& counts = world.createObject("SpringCounts", canvasObject);
    counts.addComponent<engine::UiRect>().fillParent();
    board.springCounts = counts;
    buildTimer(world, board, canvasObject);
    engine::set(manager, &GameManager::timerSystem, board.timer);
    engine::set(*board.timer, &TimerSystem::gameManager, manager);
    buildWinConfetti(world, manager);
    return board;
}

void placeLevel(engine::World& world, Board& board, const LevelLayout& layout)
{
    const std::vector<float> countAt = countOffsets(layout);
    for (std::size_t i = 0; i < layout.spawners.size(); ++i) {
        const SpawnerLayout& spawner = layout.spawners[i];
        SpawnerSettings settings;
        settings.position = spawner.position;
        settings.yaw = spawner.yaw;
        settings.restPoint = spawner.restPoint;
        settings.colors = spawner.colors;
        engine::GameObject& object = buildSpawner(world, settings, static_cast<int>(i + 1));
        if (SpawnSpring* spawnerComponent = object.getComponent<SpawnSpring>())
            addSpringCount(world, board, object, *spawnerComponent, countAt[i]);
    }
    for (int number : layout.locks) {
        auto& lock = world.createObject("Lock" + std::to_string(number));
        lock.setLayer(engine::Layers::IgnoreRaycast);
        lock.transform().setPosition(rowMarkerPoint(number));
        auto& volume = lock.addComponent<engine::BoxCollider>();
        volume.setTrigger(true);
        volume.setSize({ 0.5f, 0.5f, 0.5f });
        lock.addComponent<Locked>();
        addVisual(lock, "Padlock", engine::MeshShape::Box, { 0.7f, 0.7f, 0.7f }, boardMaterial("Lock", palette::kLock), { 0, 0.1f, 0 });
    }
    if (TimerSystem* timer = board.timer.get()) {
        std::vector<float> times(static_cast<std::size_t>(layout.level) + 1, 0.0f);
        times[static_cast<std::size_t>(layout.level)] = layout.timerTableSeconds;
        engine::set(*timer, &TimerSystem::times, std::move(times));
        engine::set(*timer, &TimerSystem::timer, layout.sceneTimerSeconds.value_or(0.0f));
        engine::set(*timer, &TimerSystem::tableLevels, kOwnLayoutCount);
    }
}

Board findBoard(engine::World& world)
{
    Board board;
    if (engine::GameObject* object = world.find("GameManager"))
        board.gameManager = object->getComponent<GameManager>();
    if (engine::GameObject* arena = world.find("PartOfArena")) {
        board.arena = arena;
        board.slotControl = arena->getComponent<SlotControl>();
        board.slotManager = arena->getComponent<SlotManager>();
        for (int n = 1; n <= 7; ++n) {
            const auto index = static_cast<std::size_t>(n - 1);
            if (engine::Transform* t = arena->transform().find("MainPosition" + std::to_string(n)))
                board.slots[index] = t->gameObject().getComponent<Slot>();
            if (engine::Transform* t = arena->transform().find("Pos" + std::to_string(n)))
                board.markers[index] = t->gameObject();
        }
        if (engine::Transform* t = arena->transform().find("AddPlusOne"))
            board.plusOne = t->gameObject().getComponent<AddpLUSoNE>();
    }
    if (engine::GameObject* object = world.find("PunchPosition"))
        board.punch = object->getComponent<Slot>();
    if (engine::GameObject* object = world.find("Timer"))
        board.timer = object->getComponent<TimerSystem>();
    board.canvas = world.find("Canvas");
    board.springCounts = world.find("SpringCounts");
    return board;
}

}
