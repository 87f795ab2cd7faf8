/*
 * Holds the heart count shown on screen, refreshes the heart displays at a fixed interval, and
 * decides whether the player may start or give up a level. awake() shows a count without touching
 * the store, start() then settles the first-run count and launches the display routine. Infinite
 * hearts are recognised by the HeartInfinityTimer key, which lets play start at zero hearts. Other
 * components change Hearts directly, and the next refresh shows the result.
 */
#include "game/lives/HeartSystem.h"

#include "game/lives/FreeHeartTimer.h"
#include "game/lives/HeartManager.h"
#include "game/lives/HeartTimer.h"
#include "game/level/gameSceneSystem.h"
#include "game/menus/SceneManage.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/TextFormat.h"
#include "engine/World.h"

#include <cmath>

namespace {
void show(const engine::Ref<engine::GameObject>& object, bool visible)
{
    if (object)
        object->setActive(visible);
}

void showText(const engine::Ref<engine::UiText>& text, bool visible)
{
    if (text)
        text->gameObject().setActive(visible);
}

void write(const engine::Ref<engine::UiText>& text, const std::string& value)
{
    if (text)
        text->text = value;
}
}

HeartSystem::HeartSystem()
{
    expose("StartGame", &HeartSystem::StartGame);
    expose("SurenderObj", &HeartSystem::SurenderObj);
    expose("GetFree15MinInvisivleHeart", &HeartSystem::GetFree15MinInvisivleHeart);
}

// On the first run this stores the full 5 hearts and marks the run as done, so it changes the
// store once; later calls read the stored count.
int HeartSystem::startingHearts(engine::World& world)
{
    engine::KeyValueStore& store = world.store();
    if (store.getInt(keys::FirstTimeHeartsPlaying) == 0) {
        store.setInt(keys::Hearts, HeartManager::HeartsMax);
        store.setInt(keys::FirstTimeHeartsPlaying, 1);
        return HeartManager::HeartsMax;
    }
    return store.getInt(keys::Hearts);
}

// The same answer as startingHearts() without writing, so awake() can show 5 on a first run while
// the flag is left for start() to set.
int HeartSystem::heartsToShow(engine::World& world)
{
    engine::KeyValueStore& store = world.store();
    return store.getInt(keys::FirstTimeHeartsPlaying) == 0 ? HeartManager::HeartsMax : store.getInt(keys::Hearts);
}

void HeartSystem::awake()
{
    Hearts = heartsToShow(world());
    writeCounts();
}

void HeartSystem::start()
{
    Hearts = startingHearts(world());
    startRoutine(display());
}

engine::Routine HeartSystem::display()
{
    for (;;) {
        refreshDisplays();
        co_await engine::WaitSeconds(kDisplaySeconds);
    }
}

void HeartSystem::refreshDisplays()
{
    writeCounts();
    engine::KeyValueStore& store = world().store();
    StartedInvisibleHearts = store.getInt(keys::InfinityHearts) == 1;
    // Both the flag and the key are needed. With the flag at 1 but the key gone, the display goes
    // back to the ordinary count.
    bool infinite = StartedInvisibleHearts && store.hasKey(keys::HeartInfinityTimer);
    show(InfinityHearts, infinite);
    show(InfinityHearts2, infinite);
    showText(TimerShow, infinite);
    showText(TimerShow2, infinite);
    showText(TimerShow3, infinite);
    // Driven by the opposite of the same value, so the ordinary and the infinite displays swap
    // within one refresh.
    show(NotInfinityHearts, !infinite);
    show(NotInfinityHearts2, !infinite);
    show(original15minshow, !infinite);
    show(HeartCountTXT, !infinite);
    if (infinite && heartTimer) {
        std::string left = remainingText(heartTimer->remainingSeconds);
        write(TimerShow, left);
        write(TimerShow2, left);
        write(TimerShow3, left);
    }
}

void HeartSystem::writeCounts()
{
    // The count is raised to zero in memory before it is shown; the stored value is not changed
    // here.
    if (Hearts < 0)
        Hearts = 0;
    std::string count = std::to_string(Hearts);
    write(HowMuchHeartsYouHave, count);
    write(HowMuchHeartsYouHave2, count);
    write(hearts_text, count);
    write(hearts_text2, count);
}

std::string HeartSystem::remainingText(float seconds)
{
    // Negative time is treated as zero and gives 00:00.
    float t = seconds > 0 ? seconds : 0;
    // Both parts are rounded down: 75.9 seconds show as 01:15. Minutes are not split into hours,
    // so 3700 seconds show as 61:40.
    double minutes = std::floor(t / 60.0f);
    double rest = std::floor(std::fmod(t, 60.0f));
    return engine::format("{0:00}:{1:00}", minutes, rest);
}

void HeartSystem::StartGame()
{
    if (world().store().hasKey(keys::HeartInfinityTimer) || Hearts > 0) {
        // Through the menu's way into play, so that both savers save first: balances changed in the menu
        // (a heart or a skin bought) would otherwise be lost with the scene.
        engine::GameObject* scene = world().find("SceneManage");
        // When the object or its component is missing, the loading scene is requested directly, so
        // play can still start.
        if (SceneManage* manage = scene ? scene->getComponent<SceneManage>() : nullptr)
            manage->StartMainGameplay();
        else if (auto loaded = world().loadScene("LoadingScene"); !loaded)
            engine::Log::error(loaded.error());
        return;
    }
    if (!NoMoreHearts)
        return;
    // Out of hearts: the panel opens and the refill countdown is requested. A countdown already in
    // progress keeps its start, so pressing play again does not lengthen the wait.
    NoMoreHearts->setActive(true);
    if (heartManager)
        heartManager->EnableThisFeature();
}

void HeartSystem::SurenderObj()
{
    // With infinite hearts there is no heart to lose, so the level is left without asking;
    // otherwise the Surender object is shown and the scene stays.
    if (world().store().hasKey(keys::HeartInfinityTimer)) {
        // Through the level's own way out, so that the gameplay saver saves first (coins and boosters of
        // this level would otherwise be lost with the scene).
        if (gameSceneSystem* flow = world().findObjectOfType<gameSceneSystem>())
            flow->backMainMenu();
        else if (auto loaded = world().loadScene("MainMenu"); !loaded)
            engine::Log::error(loaded.error());
        return;
    }
    show(Surender, true);
}

void HeartSystem::GetInvisibleHeart(float howMuchTime)
{
    // The flag alone does not switch the display, since refreshDisplays() also looks for the timer
    // key. The duration is handed to HeartTimer in seconds.
    world().store().setInt(keys::InfinityHearts, 1);
    StartedInvisibleHearts = true;
    if (heartTimer)
        heartTimer->StartEvent(howMuchTime);
}

void HeartSystem::GetFree15MinInvisivleHeart()
{
    // The five-hour wait is counted from this press, not from the end of the infinite period, so
    // the two run side by side.
    if (freeHeartTimer)
        freeHeartTimer->OnGetFreeHeartButtonPressed();
    GetInvisibleHeart(kAdInfiniteSeconds);
}
