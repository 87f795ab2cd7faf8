/*
 * Each frame, update() looks up the editor's session and does nothing unless a play-test is on.
 * The back key is handled first and ends the frame's work; then the outcome is noted, and only
 * then does a replay take its step, so a replay sees a win or loss in the frame it is noted. The
 * replay keeps its place between frames in members: the next tap, a pending release and the start
 * of a wait.
 */
#include "PlaytestReturn.h"

#include "EditorSession.h"

#include "game/level/GameManager.h"

#include "engine/HeadlessRunner.h"
#include "engine/World.h"

#include <fmt/format.h>

namespace editor {

namespace {

GameManager* arbiter(engine::World& world)
{
    engine::GameObject* object = world.find("GameManager");
    return object ? object->getComponent<GameManager>() : nullptr;
}

}

void PlaytestReturn::start()
{
    m_startedAt = world().time().time();
}

void PlaytestReturn::update()
{
    EditorSession* session = world().instances().findService<EditorSession>();
    if (!session || session->playing() == Playing::No)
        return;
    if (world().input().backPressed()) {
        session->endPlay(world());
        return;
    }
    noteOutcome(*session);
    if (session->playing() == Playing::Replay)
        replayStep(*session);
}

void PlaytestReturn::noteOutcome(EditorSession& session)
{
    GameManager* manager = arbiter(world());
    // The outcome is noted once: m_decided latches on the first win or failure, and later changes
    // are ignored.
    if (m_decided || !manager || !(manager->won() || manager->failedOnce))
        return;
    m_decided = true;
    m_decidedAt = world().time().time();
    const double seconds = m_decidedAt - m_startedAt;
    if (manager->won())
        session.notePlayOutcome(session.playing() == Playing::Replay ? fmt::format("won after {:.0f} s: the winning order holds at a player's pace", seconds)
                                                                      : fmt::format("won after {:.0f} s", seconds));
    else
        session.notePlayOutcome(fmt::format("lost after {:.0f} s", seconds), true);
}

void PlaytestReturn::replayStep(EditorSession& session)
{
    engine::World& game = world();
    const double now = game.time().time();
    // A pending release comes before everything else, even a decided level, so no press is left
    // held down.
    if (m_releaseAt) {
        game.input().pushPointerUp(*m_releaseAt);
        m_releaseAt.reset();
        return;
    }
    if (m_decided || m_replayOver) {
        if (now - (m_decided ? m_decidedAt : m_lastTapAt) >= lingerSeconds.get())
            session.endPlay(game);
        return;
    }
    const std::vector<int>& order = session.replayOrder();
    // m_lastTapAt starts far in the past, so the first tap needs no delay. Past the last tap there
    // is nothing to do but wait for the outcome.
    if (m_next >= order.size() || now - m_lastTapAt < pace->every)
        return;
    // The order counts from 0, viewSpawner from 1: entry 0 asks for spawner 1.
    const int number = order[m_next] + 1;
    const play::SpawnerView view = play::viewSpawner(game, number);
    if (view.state == play::SpawnerState::Missing || view.state == play::SpawnerState::Empty) {
        stopReplay(session, view.why());
        return;
    }
    if (view.state != play::SpawnerState::Ready) {
        if (m_waitingSince < 0)
            m_waitingSince = now;
        if (now - m_waitingSince > pace->patience)
            stopReplay(session, fmt::format("{} after {:g} s", view.why(), pace->patience));
        return;
    }
    engine::HeadlessRunner finger(game);
    auto point = finger.screenPointOf(*view.spring);
    if (!point) {
        stopReplay(session, point.error());
        return;
    }
    // The press now, the release in the next frame, as a finger taps.
    game.input().pushPointerDown(*point);
    m_releaseAt = *point;
    m_lastTapAt = now;
    m_waitingSince = -1;
    ++m_next;
}

void PlaytestReturn::stopReplay(EditorSession& session, std::string why)
{
    // m_next moves on only after a press, so m_next + 1 is the tap that failed.
    session.notePlayOutcome(fmt::format("the replay stopped at tap {} of {}: {}", m_next + 1, session.replayOrder().size(), why), true);
    m_replayOver = true;
    m_lastTapAt = world().time().time();
}

}
