// TimerSystem: the level's countdown (scene object "Timer") and the tap block `TimesOver`.
//
// The length comes from the level number and the mode: levels 1 to 5 keep the scene's value (0 means no
// countdown), levels 6 to `tableLevels` (the levels with a layout of their own; 100 unless the scene says
// otherwise) read the normal-mode table `times[level]` (divided by 1.25 for "pro" and 1.5 for "expert", rounded
// half to even), levels above it use fixed times. The countdown starts with the player's
// first press, warns below 10 s, and when it runs out blocks taps and calls the loss 1 s later.
#pragma once

#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameManager;

class TimerSystem final : public engine::Component {
public:
    TimerSystem();

    engine::Link<engine::UiText> timerText;
    engine::Link<GameManager> gameManager;
    engine::Link<engine::UiImage> ButtonImage;
    engine::Link<engine::Animation> TimeIsRunningOut;
    // The scene's length, kept by levels 1 to 5; the running countdown from the level's start.
    engine::Setting<float> timer;
    // Normal-mode seconds per level, indexed by the level number itself (entry 0 unused).
    engine::Setting<std::vector<float>> times;
    // The last level the table holds a time for; the repeated layouts above it run on fixed times.
    engine::Setting<int> tableLevels;
    // The button's colour below 10 s.
    engine::Setting<glm::vec4> color;

    static auto links()
    {
        using T = TimerSystem;
        return engine::links(engine::required("timerText", &T::timerText),
            engine::required("gameManager", &T::gameManager),
            engine::optional("ButtonImage", &T::ButtonImage),
            engine::optional("TimeIsRunningOut", &T::TimeIsRunningOut),
            engine::setting("timer", &T::timer, 0.0f),
            engine::setting("times", &T::times),
            engine::setting("tableLevels", &T::tableLevels, 100),
            engine::setting("color", &T::color, glm::vec4(1, 0.25f, 0.25f, 1)));
    }

    bool clicked { false };
    bool TimesOver { false };
    bool oncetime { false };
    bool stoptimer { false };
    engine::Ref<engine::AudioSource> timesound;

    // Seconds more on the countdown (the timer booster, the continue).
    void addTime(float seconds) { own(timer) += seconds; }

    // The countdown length for a level and mode from the table; nullopt when the level keeps the scene value
    // (levels below 6) or the table has no entry for it.
    static std::optional<float> levelTime(int level, std::string_view mode, const std::vector<float>& table, int tableLevels = 100);
    // Rounds to the nearest whole number, halves to the even neighbour.
    static float roundHalfEven(float value);
    // "{0:00}:{1:00}" minutes and seconds.
    static std::string formatTime(float seconds);

    void DisplayTime(float seconds);
    void GameFailed();
    void offTimer(bool value) { TimesOver = value; }
    void StopTimer(bool value) { stoptimer = value; }

    void awake() override;
    void update() override;

private:
    void setUpLength();
    void warn(bool on);
};
