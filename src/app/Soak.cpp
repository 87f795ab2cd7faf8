#include "Soak.h"

#include "Game.h"

#include "content/MainGamePlayScene.h"
#include "content/MainMenuScene.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayLevels.h"
#include "game/state/StoredKeys.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"
#include "engine/ui/UiTransition.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <limits>
#include <map>
#include <random>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of live heap bytes (sanitizer/allocator_interface.h, which GCC does not ship).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace app {

namespace {

constexpr int kMaxFramesToReachALevel = 600;
constexpr int kMaxAttemptsPerLevel = 6;
constexpr int kMaxContinuesPerAttempt = 2;
// Time for the win panel's coins to land on the counter (as the level-range player waits).
constexpr double kCoinLandingSeconds = 1.5;
// The gameplay controls that leave or restart a level open from this level on.
constexpr int kFirstLevelWithControls = 6;

// How often each habit comes up on entering a level, in percent.
// The bounds between the first and the last window (see Soak.h).
constexpr std::size_t kLayoutSlackPercent = 2;
constexpr std::size_t kTimerSlack = 8;

std::vector<engine::GameObject*> activeNamed(engine::World& world, std::string_view name)
{
    std::vector<engine::GameObject*> found;
    world.visitActive([&](engine::GameObject& object) {
        if (object.name() == name && !object.isDestroying())
            found.push_back(&object);
        return true;
    });
    return found;
}

class SoakPlayer {
public:
    SoakPlayer(Game& game, engine::HeadlessRunner& runner, const SoakOptions& options, std::FILE* out)
        : m_game(game)
        , m_runner(runner)
        , m_world(runner.world())
        , m_options(options)
        , m_out(out)
        , m_random(options.seed)
    {
    }

    engine::Result<SoakReport> run()
    {
        for (int played = 0; played < m_options.levels; ++played) {
            const int level = m_world.store().getInt(keys::MyLevel, 1);
            if (auto won = playLevel(level); !won)
                return engine::Error { "level " + std::to_string(level) + ": " + won.error() };
            if (m_options.reportEvery > 0 && (played + 1) % m_options.reportEvery == 0)
                progress(played + 1);
        }
        return m_report;
    }

private:
    bool chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(m_random) < percent; }

    template<class T>
    T& pick(std::vector<T>& from)
    {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(m_random)];
    }

    void progress(int played)
    {
        const SoakSample& s = m_report.samples.back();
        std::fprintf(m_out, "soak: %d levels, now level %d (layout %d): objects %zu, components %zu, handles %zu, scheduled %zu, routines %zu, heap %.1f MiB, resident %.1f MiB\n",
            played, s.level, s.layout, s.objects, s.components, s.handles, s.scheduled, s.routines,
            static_cast<double>(s.heapBytes) / 1048576.0, static_cast<double>(s.residentBytes) / 1048576.0);
        std::fflush(m_out);
    }

    // An ad's placard stands over everything until its close control appears (an interstitial's after its
    // countdown); the player waits for it and closes it, as before any other tap.
    engine::Result<void> clearPlacards()
    {
        constexpr int kMostFramesOfAnAd = 60 * 60;
        for (int frame = 0; frame < kMostFramesOfAnAd; ++frame) {
            if (!m_world.find("InterstitialPlacard") && !m_world.find("RewardedPlacard"))
                return {};
            for (const char* close : { "InterstitialPlacardClose", "RewardedPlacardClose" }) {
                if (engine::GameObject* control = m_world.find(close)) {
                    static_cast<void>(m_runner.tapObject(*control));
                    break;
                }
            }
            m_runner.step();
        }
        return engine::Error { "an ad placard stayed up for a minute" };
    }

    engine::Result<void> tap(std::string_view name)
    {
        if (auto clear = clearPlacards(); !clear)
            return clear;
        auto found = activeNamed(m_world, name);
        if (found.empty())
            return engine::Error { "no active \"" + std::string(name) + "\"" };
        auto tapped = m_runner.tapObject(*found.front());
        m_runner.step();
        return tapped;
    }

    bool inLevel() const { return m_world.activeScene() == content::kMainGamePlayScene && m_world.find("GameManager"); }

    // Into a level's play from wherever the game is: waits out loads, closes the menu's pop-ups, taps play,
    // and waits for hearts when there are none (the clock moved on as a player coming back later).
    engine::Result<void> reachLevel()
    {
        int waitedHours = 0;
        bool shopped = false;
        for (int frame = 0; frame < kMaxFramesToReachALevel; ++frame) {
            // A retry with no heart left: the level's out-of-hearts panel sells a pack; without the coins (or
            // the habit) back to the loss panel and out to the menu, where hearts come back.
            if (m_world.find("NoMoreHeartsInGame")) {
                if (auto out = leaveWithoutHearts(); !out)
                    return out;
                continue;
            }
            if (auto clear = clearPlacards(); !clear)
                return clear;
            if (inLevel())
                return {};
            if (m_world.activeScene() != content::kMainMenuScene) {
                m_runner.step();
                continue;
            }
            if (m_world.find("NoMoreHearts")) {
                if (waitedHours < m_options.habits.heartWaitHours) {
                    m_game.clock().move(engine::TimeSpan::fromHours(1));
                    ++waitedHours;
                    ++m_report.counts.heartWaits;
                    m_runner.stepSeconds(1.5);
                    // The refill may have closed the panel itself by now.
                    if (m_world.find("CloseNoMoreHearts")) {
                        if (auto closed = tap("CloseNoMoreHearts"); !closed)
                            return closed;
                    }
                    continue;
                }
                if (!m_options.habits.buyHearts) {
                    m_runner.step();
                    continue;
                }
                if (auto bought = tap("BuyHeart"); !bought)
                    return bought;
                continue;
            }
            if (engine::GameObject* popUp = openMenuPopUp()) {
                if (auto closed = m_runner.tapObject(*popUp); !closed)
                    return closed;
                m_runner.step();
                continue;
            }
            if (!shopped && chance(m_options.habits.shop)) {
                shopped = true;
                if (auto bought = shop(); !bought)
                    return bought;
                continue;
            }
            engine::GameObject* play = m_world.find("PlayButton");
            if (!play)
                return engine::Error { "the menu has no active \"PlayButton\"" };
            if (auto tapped = m_runner.tapObject(*play); !tapped)
                return tapped;
            m_runner.step();
        }
        return engine::Error { "no level opened within " + std::to_string(kMaxFramesToReachALevel) + " frames (the scene is \"" + m_world.activeScene() + "\")" };
    }

    // A skin or a background viewed in its shop and bought when it is not owned yet (too few coins: the
    // panel saying so is closed); then the free one is viewed again, so that it stays the one in use (skins
    // differ in parts, and the run compares each layout with itself), and back to the play page.
    engine::Result<void> shop()
    {
        const bool skins = chance(50);
        if (auto opened = tap(skins ? "SkinsTab" : "ShopTab"); !opened)
            return opened;
        const int item = std::uniform_int_distribution<int>(2, skins ? 9 : 18)(m_random);
        if (auto viewed = tap((skins ? "Skin" : "Background") + std::to_string(item)); !viewed)
            return viewed;
        if (m_world.find(skins ? "BuySkin" : "BuyBackground")) {
            if (auto bought = tap(skins ? "BuySkin" : "BuyBackground"); !bought)
                return bought;
            if (m_world.find("NotEnoughCoinsOK")) {
                if (auto closed = tap("NotEnoughCoinsOK"); !closed)
                    return closed;
            } else {
                ++m_report.counts.shopBuys;
            }
        }
        if (auto free = tap(skins ? "Skin1" : "Background1"); !free)
            return free;
        return tap("PlayTab");
    }

    engine::Result<void> leaveWithoutHearts()
    {
        if (m_options.habits.buyHearts) {
            if (auto bought = tap("BuyHeartsInGameButton"); !bought)
                return bought;
            m_runner.stepSeconds(0.5);
            if (!m_world.find("MoneyPanel"))
                return {};
            if (auto closed = tap("MoneyPanel/Card/Actions/CloseButton"); !closed)
                return closed;
            m_runner.stepSeconds(0.5);
        }
        if (auto back = tap("CloseNoMoreHeartsInGame"); !back)
            return back;
        m_runner.stepSeconds(0.5);
        if (auto leave = tap("LeaveButton"); !leave)
            return leave;
        return tap("LeaveYesButton");
    }

    // The topmost open pop-up's close control: the first one a finger can reach (pop-ups stack in any order).
    engine::GameObject* openMenuPopUp()
    {
        engine::GameObject* covered = nullptr;
        auto reachable = [&](const char* close) -> engine::GameObject* {
            engine::GameObject* control = m_world.find(close);
            // A pop-up already shrinking away was closed: there is nothing to tap on it.
            if (!control || engine::closing(*control))
                return nullptr;
            if (m_runner.screenPointOf(*control))
                return control;
            covered = control;
            return nullptr;
        };
        for (const char* close : content::kMenuPopUpCloseControls) {
            if (engine::GameObject* control = reachable(close))
                return control;
        }
        for (const char* close : { "NotEnoughCoinsOK", "CloseMoneyPanel", "CloseFreeHearts", "CloseDailyReward", "CloseClaimPanel" }) {
            if (engine::GameObject* control = reachable(close))
                return control;
        }
        // Only covered ones: the tap names what covers it.
        return covered;
    }

    void sample(int level)
    {
        SoakSample s;
        s.level = level;
        if (engine::GameObject* object = m_world.find("GamePlayLevels")) {
            if (auto* layouts = object->getComponent<GamePlayLevels>())
                s.layout = layouts->chosenLayout;
        }
        s.objects = m_world.objectCount();
        s.components = m_world.liveComponentCount();
        s.handles = m_world.liveHandleCount();
        s.scheduled = m_world.scheduler().count();
        s.routines = m_world.routines().count();
        s.heapBytes = heapBytesInUse();
        s.residentBytes = residentBytes();
        m_report.samples.push_back(s);
        if (std::getenv("COILIX_SOAK_TRACE"))
            std::fprintf(stderr, "sample %d %d %zu %zu %zu %zu\n", s.level, s.layout, s.objects, s.components, s.handles, s.heapBytes);
    }

    // The restless habits, before the built-in player takes over. Each leaves the game in a level's play.
    engine::Result<void> mischief(int level)
    {
        // An in-level offer stands before play and over its controls; it is declined first, as the built-in
        // player declines it.
        if (m_world.find("DeclineOffer")) {
            if (auto declined = tap("DeclineOffer"); !declined)
                return declined;
        }
        if (chance(m_options.habits.pause)) {
            m_world.setApplicationPaused(true);
            m_runner.step(3);
            m_world.setApplicationPaused(false);
            m_runner.step();
            ++m_report.counts.pauses;
        }
        if (chance(m_options.habits.springTaps)) {
            for (int taps = std::uniform_int_distribution<int>(1, 2)(m_random); taps > 0; --taps) {
                m_runner.step(20);
                auto springs = activeNamed(m_world, "Spring(Clone)");
                if (springs.empty())
                    break;
                // A spring out of reach (in the row, under another) is a finger's miss, not a fault.
                if (m_runner.tapObject(*pick(springs)))
                    ++m_report.counts.springTaps;
            }
        }
        if (chance(m_options.habits.boosterUse)) {
            m_runner.step(30);
            auto uses = activeNamed(m_world, "Use");
            if (!uses.empty() && m_runner.tapObject(*pick(uses)))
                ++m_report.counts.boosters;
            m_runner.step();
        }
        if (chance(m_options.habits.boosterPack)) {
            // The bar offers a pack where a booster has run out; too few coins show the panel saying so.
            auto packs = activeNamed(m_world, "Buy");
            if (!packs.empty() && m_runner.tapObject(*pick(packs))) {
                m_runner.step();
                if (m_world.find("CloseButton")) {
                    if (auto closed = tap("CloseButton"); !closed)
                        return closed;
                } else {
                    ++m_report.counts.boosterPacks;
                }
            }
        }
        if (level >= kFirstLevelWithControls && m_world.store().getInt(keys::Hearts) > 1 && chance(m_options.habits.restart)) {
            if (auto asked = tap("RestartButton"); !asked)
                return asked;
            if (auto confirmed = tap("RestartConfirm"); !confirmed)
                return confirmed;
            ++m_report.counts.restarts;
            return reachLevel();
        }
        if (level >= kFirstLevelWithControls && m_world.store().getInt(keys::Hearts) > 1 && chance(m_options.habits.menuTrip)) {
            if (auto asked = tap("HomeButton"); !asked)
                return asked;
            if (auto left = tap("LeaveYesButton"); !left)
                return left;
            ++m_report.counts.menuTrips;
            return reachLevel();
        }
        return {};
    }

    // After a loss: continue for coins while the habit and the coins allow, else leave the loss panel
    // for another attempt. True when play goes on in the same attempt.
    engine::Result<bool> afterLoss(int& continues)
    {
        if (continues >= kMaxContinuesPerAttempt || !chance(m_options.habits.continueForCoins) || !m_world.find("ContinueCoinsButton")) {
            if (auto retry = tap("TryAgainButton"); !retry)
                return engine::Error { "no retry: " + retry.error() };
            return false;
        }
        if (auto bought = tap("ContinueCoinsButton"); !bought)
            return engine::Error { "no continue: " + bought.error() };
        if (m_world.find("CloseButton")) {
            // Too few coins: the not-enough-coins panel; close it and try again from the loss panel.
            if (auto closed = tap("CloseButton"); !closed)
                return engine::Error { closed.error() };
            if (auto retry = tap("TryAgainButton"); !retry)
                return engine::Error { "no retry: " + retry.error() };
            return false;
        }
        ++continues;
        ++m_report.counts.continues;
        return true;
    }

    engine::Result<void> playLevel(int level)
    {
        for (int attempt = 1; attempt <= kMaxAttemptsPerLevel; ++attempt) {
            if (auto reached = reachLevel(); !reached)
                return reached;
            if (attempt == 1)
                sample(level);
            // Later attempts are played straight, so that every level is won in the end.
            if (attempt == 1) {
                if (auto done = mischief(level); !done)
                    return done;
            }
            int continues = 0;
            for (;;) {
                if (auto clear = clearPlacards(); !clear)
                    return clear;
                auto played = autoplayLevel(m_runner, m_options.autoplay);
                if (!played)
                    return engine::Error { played.error() };
                if (played->outcome == LevelOutcome::Won) {
                    ++m_report.counts.won;
                    m_runner.stepSeconds(kCoinLandingSeconds);
                    if (auto next = tap("NextLevelButton"); !next)
                        return engine::Error { "the next level could not be taken: " + next.error() };
                    return {};
                }
                ++m_report.counts.lost;
                auto goesOn = afterLoss(continues);
                if (!goesOn)
                    return engine::Error { goesOn.error() };
                if (!*goesOn)
                    break;
            }
        }
        return engine::Error { "lost at each of " + std::to_string(kMaxAttemptsPerLevel) + " attempts" };
    }

    Game& m_game;
    engine::HeadlessRunner& m_runner;
    engine::World& m_world;
    const SoakOptions& m_options;
    std::FILE* m_out;
    std::mt19937_64 m_random;
    SoakReport m_report;
};

std::size_t median(std::vector<std::size_t> values)
{
    if (values.empty())
        return 0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The first window after the warm-up and the last window of a run, each `size` levels.
struct Windows {
    std::vector<SoakSample>::const_iterator first;
    std::vector<SoakSample>::const_iterator last;
    std::size_t size { 0 };
};

Windows windowsOf(const std::vector<SoakSample>& samples, const SoakOptions& options)
{
    const std::size_t warmUp = std::min(static_cast<std::size_t>(std::max(options.warmUp, 0)), samples.size() / 3);
    const std::size_t size = std::min(static_cast<std::size_t>(std::max(options.window, 1)), (samples.size() - warmUp) / 2);
    return { samples.begin() + static_cast<std::ptrdiff_t>(warmUp), samples.end() - static_cast<std::ptrdiff_t>(size), size };
}

std::string kib(std::size_t bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f KiB", static_cast<double>(bytes) / 1024.0);
    return text;
}

}

std::size_t heapBytesInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    if (!(statm >> pages >> resident))
        return 0;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

engine::Result<SoakReport> runSoak(Game& game, engine::HeadlessRunner& runner, const SoakOptions& options, std::FILE* out)
{
    return SoakPlayer(game, runner, options, out).run();
}

engine::Result<double> heapGrowthPer100Levels(const SoakReport& report, const SoakOptions& options)
{
    const Windows w = windowsOf(report.samples, options);
    if (w.size == 0)
        return engine::Error { "too few levels to compare (" + std::to_string(report.samples.size()) + ")" };
    std::map<int, std::vector<std::size_t>> firstHeap, lastHeap;
    for (auto s = w.first; s != w.first + static_cast<std::ptrdiff_t>(w.size); ++s)
        firstHeap[s->layout].push_back(s->heapBytes);
    for (auto s = w.last; s != report.samples.end(); ++s)
        lastHeap[s->layout].push_back(s->heapBytes);
    // A layout's heap differs from another's by far more than any leak; each is compared with itself.
    std::vector<double> changes;
    for (const auto& [layout, now] : lastHeap) {
        auto then = firstHeap.find(layout);
        if (then != firstHeap.end())
            changes.push_back(static_cast<double>(median(now)) - static_cast<double>(median(then->second)));
    }
    if (changes.empty())
        return engine::Error { "no layout was played in both the first and the last window" };
    auto middle = changes.begin() + static_cast<std::ptrdiff_t>(changes.size() / 2);
    std::nth_element(changes.begin(), middle, changes.end());
    const double levelsApart = static_cast<double>(std::max<std::ptrdiff_t>(w.last - w.first, 1));
    return *middle * 100.0 / levelsApart;
}

std::vector<std::string> soakBreaches(const SoakReport& report, const SoakOptions& options)
{
    std::vector<std::string> breaches;
    const auto& samples = report.samples;
    const Windows w = windowsOf(samples, options);
    const std::size_t window = w.size;
    if (window == 0)
        return { "too few levels to compare (" + std::to_string(samples.size()) + ")" };
    const auto firstBegin = w.first;
    const auto lastBegin = w.last;

    // Each layout's largest counts in the first window.
    std::map<int, SoakSample> first;
    for (auto s = firstBegin; s != firstBegin + static_cast<std::ptrdiff_t>(window); ++s) {
        SoakSample& most = first[s->layout];
        most.objects = std::max(most.objects, s->objects);
        most.components = std::max(most.components, s->components);
        most.handles = std::max(most.handles, s->handles);
        most.scheduled = std::max(most.scheduled, s->scheduled);
        most.routines = std::max(most.routines, s->routines);
    }
    std::size_t firstScheduled = 0, firstRoutines = 0;
    for (const auto& [layout, most] : first) {
        firstScheduled = std::max(firstScheduled, most.scheduled);
        firstRoutines = std::max(firstRoutines, most.routines);
    }
    auto check = [&](const SoakSample& s, const char* what, std::size_t now, std::size_t then, std::size_t allowed, const char* where) {
        if (now > allowed)
            breaches.push_back("level " + std::to_string(s.level) + " (layout " + std::to_string(s.layout) + "): " + what + " " + std::to_string(now)
                + ", at most " + std::to_string(then) + " " + where + " in the first window (" + std::to_string(allowed) + " allowed)");
    };
    auto withSlack = [](std::size_t then) { return then + then * kLayoutSlackPercent / 100; };
    for (auto s = lastBegin; s != samples.end(); ++s) {
        check(*s, "scheduled calls", s->scheduled, firstScheduled, firstScheduled + kTimerSlack, "at any level");
        check(*s, "routines", s->routines, firstRoutines, firstRoutines + kTimerSlack, "at any level");
        auto then = first.find(s->layout);
        if (then == first.end())
            continue;
        check(*s, "objects", s->objects, then->second.objects, withSlack(then->second.objects), "with that layout");
        check(*s, "components", s->components, then->second.components, withSlack(then->second.components), "with that layout");
        check(*s, "handles", s->handles, then->second.handles, withSlack(then->second.handles), "with that layout");
    }

    // A run that bounds no heap growth (a short one, whose levels measure caches filling) compares no heaps:
    // whether its windows happened to share a layout is no finding.
    if (options.heapGrowthPer100Levels == std::numeric_limits<std::size_t>::max())
        return breaches;
    const auto growth = heapGrowthPer100Levels(report, options);
    if (!growth)
        breaches.push_back(growth.error());
    else if (*growth > static_cast<double>(options.heapGrowthPer100Levels))
        breaches.push_back("the heap grew by " + kib(static_cast<std::size_t>(*growth)) + " per 100 levels between the first and the last "
            + std::to_string(window) + " levels (layout by layout), more than the " + kib(options.heapGrowthPer100Levels) + " allowed");
    return breaches;
}

}
