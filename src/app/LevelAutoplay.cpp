/*
 * Plays the level on the board frame by frame until the GameManager shows a win or a first loss,
 * or the frame limit is reached. autoplayLevel checks that a level is in play, closes an offer if
 * one stands, then steps the runner and lets one of two bots act after each frame. The certificate
 * bot goes first if a winning order is known; once it is stuck it is dropped for good and the
 * greedy bot plays on. Both bots share the caller's runner.
 */
#include "LevelAutoplay.h"

#include "content/AutoplayBot.h"
#include "content/LevelLayout.h"
#include "content/MainGamePlayScene.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayLevels.h"
#include "levels/CertificateBot.h"
#include "levels/LevelFile.h"
#include "levels/LevelPlay.h"

#include "engine/HeadlessRunner.h"
#include "engine/World.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

namespace {

// The greedy player thinks between taps as a person would, not every frame.
constexpr int kFramesBetweenGreedyTaps = 10;

// Null when no object of that name is found, so one test covers a missing object and a missing
// component.
template<class T>
T* findComponent(engine::World& world, const char* objectName)
{
    engine::GameObject* object = world.find(objectName);
    return object ? object->getComponent<T>() : nullptr;
}

void note(std::FILE* out, const std::string& text)
{
    if (out)
        std::fprintf(out, "%s\n", text.c_str());
}

// The winning order for the layout on the board; empty (with a note) when there is none.
std::optional<levels::CertificateBot> certificateBotFor(engine::HeadlessRunner& runner, const LevelAutoplayOptions& options, int layout)
{
    auto file = levels::readLevelFile(content::levelFilePath(options.gameData, layout));
    // An unreadable file becomes an error of the same type as a failed search for an order, so the
    // branch below handles both.
    engine::Result<levels::WinningOrder> order = file.file ? levels::tapsForLevel(*file.file) : engine::Error { "the file could not be read" };
    if (!order) {
        note(options.notes, "layout " + std::to_string(layout) + ": no winning order known (" + order.error() + "); the greedy player plays it");
        return std::nullopt;
    }
    return std::make_optional<levels::CertificateBot>(runner, std::move(order.value().taps));
}

}

// The "?" is reached only by a value outside the enum. Having no default label lets a compiler
// warn about an enumerator that was added but not named here.
const char* outcomeName(LevelOutcome outcome)
{
    switch (outcome) {
    case LevelOutcome::Won:
        return "won";
    case LevelOutcome::Lost:
        return "lost";
    case LevelOutcome::Undecided:
        return "undecided";
    }
    return "?";
}

engine::Result<LevelPlayed> autoplayLevel(engine::HeadlessRunner& runner, const LevelAutoplayOptions& options)
{
    engine::World& world = runner.world();
    GamePlayLevels* layouts = findComponent<GamePlayLevels>(world, "GamePlayLevels");
    // The scene name alone is not enough: the code below dereferences layouts and expects a
    // GameManager to judge the play.
    if (world.activeScene() != content::kMainGamePlayScene || !findComponent<GameManager>(world, "GameManager") || !layouts)
        return engine::Error { "no level is in play (the scene is \"" + world.activeScene() + "\")" };
    if (!layouts->placedLayout)
        return engine::Error { "the level's layout was not placed (the log names the file and what is wrong)" };
    LevelPlayed played;
    played.level = layouts->LEVELS;
    // The layout on the board can differ from the level number, and the winning order belongs to
    // the layout. With LEVELS 120 and chosenLayout 35, the order for 35 is looked up while the
    // result still says level 120.
    const int layout = layouts->chosenLayout > 0 ? layouts->chosenLayout : layouts->LEVELS;
    auto certificateBot = certificateBotFor(runner, options, layout);
    content::AutoplayBot greedy(runner);
    // An in-level offer stands before play: the built-in player declines it, as a player taps "No thanks".
    if (engine::GameObject* decline = world.find("DeclineOffer")) {
        if (auto tapped = runner.tapObject(*decline); !tapped)
            return engine::Error { "the offer panel could not be closed: " + tapped.error() };
        note(options.notes, "level " + std::to_string(played.level) + ": the offer was declined");
    }
    // The counter is the result's own field, so running out of frames leaves it at maxFrames with
    // the outcome still Undecided.
    for (; played.frames < options.maxFrames; ++played.frames) {
        runner.step();
        // Looked up again after each step, since a step can change the scene and a kept pointer
        // would then dangle.
        GameManager* arbiter = findComponent<GameManager>(world, "GameManager");
        if (!arbiter)
            return engine::Error { "the level ended without an outcome (the scene is now \"" + world.activeScene() + "\")" };
        // The win is tested first, so it counts even if failedOnce is set as well.
        if (arbiter->won() || arbiter->failedOnce) {
            played.outcome = arbiter->won() ? LevelOutcome::Won : LevelOutcome::Lost;
            // Returning skips the loop's increment, so the deciding frame is added here: a level
            // decided on the first step reports 1 frame.
            ++played.frames;
            return played;
        }
        if (certificateBot) {
            if (certificateBot->act() == levels::BotStep::Stuck) {
                // The problem text is read before reset destroys the bot that holds it.
                note(options.notes, "layout " + std::to_string(layout) + ": " + certificateBot->problem() + "; the greedy player takes over");
                certificateBot.reset();
            }
        } else if (played.frames % kFramesBetweenGreedyTaps == 0) {
            // Runs at frames 0, 10, 20 and so on. After a takeover at frame 43 the greedy bot
            // first acts at frame 50.
            greedy.act();
        }
    }
    return played;
}

}
