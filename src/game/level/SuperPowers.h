// SuperPowers: the three boosters of a level (punch, key, timer): their counts, their unlock by level with a
// one-time announcement, their use, and the booster bar's labels (refreshed every `updateInterval` seconds).
//
// Punch: the next tapped spring takes its whole colour off the board. Key: reveals the seventh holder slot.
// Timer: 10 more seconds. Punch and key work once per level (their buttons stay unusable until the scene
// reloads); timers may be used several times. The use operations do not test the count: the bar offers the
// use buttons only while the count is above 0. The counts are loaded and saved by the gameplay saver.
#pragma once

#include "game/state/FirstRunValues.h"

#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

#include <array>
#include <string>
#include <vector>

class LevelSystemGamePlay;
class TimerSystem;

class SuperPowers final : public engine::Component {
public:
    SuperPowers();

    int PunchPowerCounts { FirstRunValues::PunchPowerCounts };
    int KeyCounts { FirstRunValues::KeyCounts };
    int WatchCounts { FirstRunValues::WatchCounts };
    std::vector<engine::Ref<engine::UiText>> textsOfPowerPunchCount;
    std::vector<engine::Ref<engine::UiText>> textsOfKeysCount;
    std::vector<engine::Ref<engine::UiText>> textsOfWatchCount;
    engine::Ref<engine::GameObject> IhavePunchs, NoPunchLeft, IhavePunchs2, NoPunchLeft2;
    engine::Ref<engine::GameObject> IhaveKeys, NoKeysLeft, IhaveKeys2, NoKeysLeft2;
    engine::Ref<engine::GameObject> IhaveWatchs, NoWatchsLeft, IhaveWatchs2, NoWatchsLeft2;
    engine::Ref<engine::GameObject> PunchPng;
    engine::Ref<engine::Animation> punchAnim;
    engine::Ref<engine::Animation> KeyAnim;
    engine::Ref<engine::Animation> AddPlusOne;
    engine::Ref<engine::Animation> AddTime;
    engine::Ref<engine::UiButton> PunchButton, PunchButton2, KeyButton, KeyButton2;
    bool usedKey { false };
    engine::Ref<TimerSystem> timerSystem;
    engine::Ref<engine::GameObject> MiniAnnounce1, MiniAnnounce2, MiniAnnounce3;
    engine::Ref<engine::GameObject> UnlockedPunch, UnlockedKey, UnlockedTimer;
    engine::Ref<engine::GameObject> PlusOnAD_Button;
    engine::Ref<engine::GameObject> MoneyStats;
    engine::Ref<LevelSystemGamePlay> levelSystemGamePlay;
    std::array<engine::Ref<engine::GameObject>, 3> Locks;
    engine::Ref<engine::GameObject> SkillsBar;
    float updateInterval { 0.5f };
    float nextUpdateTime { 0 };
    // Seconds a timer booster adds.
    static constexpr float kTimerBoost = 10;

    void StartToPunch();
    void OpenPlusOnePlace();
    void OpenPlusOneAD();
    void OpenWatchPlus();
    void PerformUpdate();
    // Writes the count into every label, or an empty text when hideText is set.
    static void WriteCount(const std::vector<engine::Ref<engine::UiText>>& texts, int count, bool hideText);
    static void UpdateUIState(int count, const engine::Ref<engine::GameObject>& noItemLeft,
        const engine::Ref<engine::GameObject>& haveItems, const engine::Ref<engine::GameObject>& noItemLeft2,
        const engine::Ref<engine::GameObject>& haveItems2);

    void awake() override;
    void update() override;

private:
    int level() const;
    void unlock(int index, const char* key, const engine::Ref<engine::GameObject>& announce,
        const engine::Ref<engine::GameObject>& unlocked);
    void releaseTimer();
    void revealExtraSlot();
    void hideMoneyStats();
};
