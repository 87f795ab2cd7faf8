/*
 * Counts the level's time down and reports the loss when it is used up. Awake picks the length
 * from the stored level and mode; update then waits for the first tap before it takes off each
 * frame's time. Under 10 seconds a warning is on, and at zero TimesOver is raised and the arbiter
 * is told one second later.
 */
#include "game/level/TimerSystem.h"

#include "game/level/GameManager.h"
#include "game/state/StoredKeys.h"

#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/TextFormat.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <cmath>

TimerSystem::TimerSystem()
{
    expose("GameFailed", &TimerSystem::GameFailed);
}

// Exact halves go to the even neighbour: 62.5 gives 62 and 63.5 gives 64, where std::round would
// make 63 of the first.
float TimerSystem::roundHalfEven(float value)
{
    const float lower = std::floor(value);
    const float fraction = value - lower;
    if (fraction > 0.5f)
        return lower + 1;
    if (fraction < 0.5f)
        return lower;
    return std::fmod(lower, 2.0f) == 0 ? lower : lower + 1;
}

// The table is indexed by the level itself, not level - 1, so entries 0 to 5 are not read. An
// entry of 100 becomes 67 for "expert" (66.7 rounded) and 80 for "pro". Above `tableLevels` the
// mode alone decides. The result is nullopt below level 6 or when the table is too short.
std::optional<float> TimerSystem::levelTime(int level, std::string_view mode, const std::vector<float>& table, int tableLevels)
{
    if (level < 6)
        return std::nullopt;
    if (level > tableLevels) {
        if (mode == "expert")
            return 38.0f;
        if (mode == "pro")
            return 50.0f;
        return 75.0f;
    }
    if (static_cast<std::size_t>(level) >= table.size())
        return std::nullopt;
    const float normal = table[static_cast<std::size_t>(level)];
    if (mode == "expert")
        return roundHalfEven(normal / 1.5f);
    if (mode == "pro")
        return roundHalfEven(normal / 1.25f);
    return normal;
}

std::string TimerSystem::formatTime(float seconds)
{
    // Both parts are rounded down, so 75.9 s reads 01:15 and the last second before the end
    // already reads 00:00.
    const auto minutes = static_cast<std::int64_t>(std::floor(seconds / 60.0f));
    const auto rest = static_cast<std::int64_t>(std::floor(std::fmod(seconds, 60.0f)));
    return engine::format("{0:00}:{1:00}", minutes, rest);
}

void TimerSystem::awake()
{
    if (engine::GameObject* sound = world().find("RunningOutTimerSoundFx"))
        timesound = sound->getComponent<engine::AudioSource>();
    setUpLength();
    // The first frame drawn shows the level's time, not the scene's placeholder.
    if (timer > 0)
        DisplayTime(timer);
}

void TimerSystem::setUpLength()
{
    engine::KeyValueStore& store = world().store();
    // The default is stored, not just assumed, so later readers of the key find a mode name.
    if (store.getText(keys::Mode).empty())
        store.setText(keys::Mode, "normal");
    const std::string mode = store.getText(keys::Mode);
    const int level = store.getInt(keys::MyLevel, 1);
    if (level < 6)
        return;
    if (auto length = levelTime(level, mode, times, tableLevels)) {
        own(timer) = *length;
        return;
    }
    // Levels 6 to tableLevels need a table entry; without one the scene's value stands rather than no time at all.
    engine::Log::error("Timer: no time in the table for level {0}; keeping {1} s", level, *timer);
}

void TimerSystem::DisplayTime(float seconds)
{
    if (engine::UiText* text = timerText.get())
        text->text = formatTime(seconds);
}

void TimerSystem::GameFailed()
{
    if (GameManager* manager = gameManager.get())
        manager->CallLoose();
}

void TimerSystem::warn(bool on)
{
    if (on) {
        if (engine::AudioSource* sound = timesound.get())
            sound->play();
        if (engine::Animation* animation = TimeIsRunningOut.get())
            animation->play();
    } else if (engine::AudioSource* sound = timesound.get()) {
        sound->stop();
    }
    // Remembers which state is on, so update starts or stops the warning once per crossing of 10
    // seconds and not on every frame.
    oncetime = on;
}

void TimerSystem::update()
{
    // At zero this block is skipped, so a tap cannot start the countdown again until there is time
    // on the clock.
    if (timer > 0) {
        DisplayTime(timer);
        if (world().input().pointerDown())
            clicked = true;
        if (timer < 10) {
            if (engine::UiImage* image = ButtonImage.get())
                image->color = color;
            if (!oncetime)
                warn(true);
        } else {
            if (oncetime)
                warn(false);
            if (engine::UiImage* image = ButtonImage.get())
                image->color = glm::vec4(1, 1, 1, 1);
        }
    }
    if (clicked && !stoptimer) {
        own(timer) -= time().deltaTime();
        if (timer <= 0) {
            if (engine::AudioSource* sound = timesound.get())
                sound->stop();
            TimesOver = true;
            invoke("GameFailed", 1.0f);
            // Without this the branch would run again on the next frame and schedule another loss.
            clicked = false;
            // The display call at the top of update no longer runs at zero, so the final 00:00 is
            // written here.
            DisplayTime(0);
        }
    }
}
