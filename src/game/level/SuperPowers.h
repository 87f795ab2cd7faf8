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
#include <cstddef>
#include <string>
#include <vector>

class LevelSystemGamePlay;
class TimerSystem;

class SuperPowers final : public engine::Component {
public:
    SuperPowers();

    enum class Booster { Punch, Key, Timer };
    engine::LinkList<engine::UiText> textsOfPowerPunchCount;
    engine::LinkList<engine::UiText> textsOfKeysCount;
    engine::LinkList<engine::UiText> textsOfWatchCount;
    engine::Link<engine::GameObject> IhavePunchs;
    engine::Link<engine::GameObject> NoPunchLeft;
    engine::Link<engine::GameObject> IhavePunchs2;
    engine::Link<engine::GameObject> NoPunchLeft2;
    engine::Link<engine::GameObject> IhaveKeys;
    engine::Link<engine::GameObject> NoKeysLeft;
    engine::Link<engine::GameObject> IhaveKeys2;
    engine::Link<engine::GameObject> NoKeysLeft2;
    engine::Link<engine::GameObject> IhaveWatchs;
    engine::Link<engine::GameObject> NoWatchsLeft;
    engine::Link<engine::GameObject> IhaveWatchs2;
    engine::Link<engine::GameObject> NoWatchsLeft2;
    engine::Link<engine::GameObject> PunchPng;
    engine::Link<engine::Animation> punchAnim;
    engine::Link<engine::Animation> KeyAnim;
    engine::Link<engine::Animation> AddPlusOne;
    engine::Link<engine::Animation> AddTime;
    engine::Link<engine::UiButton> PunchButton;
    engine::Link<engine::UiButton> PunchButton2;
    engine::Link<engine::UiButton> KeyButton;
    engine::Link<engine::UiButton> KeyButton2;
    engine::Link<TimerSystem> timerSystem;
    engine::Link<engine::GameObject> MiniAnnounce1;
    engine::Link<engine::GameObject> MiniAnnounce2;
    engine::Link<engine::GameObject> MiniAnnounce3;
    engine::Link<engine::GameObject> UnlockedPunch;
    engine::Link<engine::GameObject> UnlockedKey;
    engine::Link<engine::GameObject> UnlockedTimer;
    engine::Link<engine::GameObject> PlusOnAD_Button;
    engine::Link<engine::GameObject> MoneyStats;
    engine::Link<LevelSystemGamePlay> levelSystemGamePlay;
    engine::LinkList<engine::GameObject> Locks;
    engine::Link<engine::GameObject> SkillsBar;
    engine::Setting<float> updateInterval;

    static auto links()
    {
        using T = SuperPowers;
        return engine::links(engine::required("timerSystem", &T::timerSystem),
            engine::required("levelSystemGamePlay", &T::levelSystemGamePlay),
            engine::optional("textsOfPowerPunchCount", &T::textsOfPowerPunchCount),
            engine::optional("textsOfKeysCount", &T::textsOfKeysCount),
            engine::optional("textsOfWatchCount", &T::textsOfWatchCount),
            engine::optional("IhavePunchs", &T::IhavePunchs),
            engine::optional("NoPunchLeft", &T::NoPunchLeft),
            engine::optional("IhavePunchs2", &T::IhavePunchs2),
            engine::optional("NoPunchLeft2", &T::NoPunchLeft2),
            engine::optional("IhaveKeys", &T::IhaveKeys),
            engine::optional("NoKeysLeft", &T::NoKeysLeft),
            engine::optional("IhaveKeys2", &T::IhaveKeys2),
            engine::optional("NoKeysLeft2", &T::NoKeysLeft2),
            engine::optional("IhaveWatchs", &T::IhaveWatchs),
            engine::optional("NoWatchsLeft", &T::NoWatchsLeft),
            engine::optional("IhaveWatchs2", &T::IhaveWatchs2),
            engine::optional("NoWatchsLeft2", &T::NoWatchsLeft2),
            engine::optional("PunchPng", &T::PunchPng),
            engine::optional("punchAnim", &T::punchAnim),
            engine::optional("KeyAnim", &T::KeyAnim),
            engine::optional("AddPlusOne", &T::AddPlusOne),
            engine::optional("AddTime", &T::AddTime),
            engine::optional("PunchButton", &T::PunchButton),
            engine::optional("PunchButton2", &T::PunchButton2),
            engine::optional("KeyButton", &T::KeyButton),
            engine::optional("KeyButton2", &T::KeyButton2),
            engine::optional("MiniAnnounce1", &T::MiniAnnounce1),
            engine::optional("MiniAnnounce2", &T::MiniAnnounce2),
            engine::optional("MiniAnnounce3", &T::MiniAnnounce3),
            engine::optional("UnlockedPunch", &T::UnlockedPunch),
            engine::optional("UnlockedKey", &T::UnlockedKey),
            engine::optional("UnlockedTimer", &T::UnlockedTimer),
            engine::optional("PlusOnAD_Button", &T::PlusOnAD_Button),
            engine::optional("MoneyStats", &T::MoneyStats),
            engine::optional("Locks", &T::Locks),
            engine::optional("SkillsBar", &T::SkillsBar),
            engine::setting("updateInterval", &T::updateInterval, 0.5f));
    }

    // Seconds a timer booster adds.
    static constexpr float kTimerBoost = 10;

    // The counts of the three boosters ("PunchPowerCounts", "KeyCounts", "WatchCounts").
    int PunchPowerCounts() const { return m_counts[0]; }
    int KeyCounts() const { return m_counts[1]; }
    int WatchCounts() const { return m_counts[2]; }
    int count(Booster booster) const { return m_counts[index(booster)]; }
    // More of a booster (a pack bought, an offer taken).
    void add(Booster booster, int amount) { m_counts[index(booster)] += amount; }
    // The count the saves hold (the gameplay saver's load).
    void restoreCount(Booster booster, int count) { m_counts[index(booster)] = count; }
    // The key was used in this level: its label shows no count until the scene reloads.
    bool usedKey() const { return m_usedKey; }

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
    static std::size_t index(Booster booster) { return static_cast<std::size_t>(booster); }
    int level() const;
    void unlock(int index, std::string_view key, const engine::Ref<engine::GameObject>& announce,
        const engine::Ref<engine::GameObject>& unlocked);
    void releaseTimer();
    void revealExtraSlot();
    void hideMoneyStats();

    std::array<int, 3> m_counts { FirstRunValues::PunchPowerCounts, FirstRunValues::KeyCounts, FirstRunValues::WatchCounts };
    bool m_usedKey { false };
    float m_nextUpdateTime { 0 };
};
