// PlaytestReturn: the level editor's hand in the gameplay scene during a play-test, added to the scene when
// it loads. The back key (Escape) ends the play-test; the level's outcome is noted for the editor's message
// line ("won after 41 s"). In a replay it plays the proven winning order at a player's pace, frame by frame,
// through the same pointer path as a finger (a press on the spring where the pick finds it, the release in
// the next frame): each tap `every` seconds after the one before, or once the spring it asks for can be
// tapped (play::viewSpawner), giving up after `patience` seconds of waiting; once the level is decided it
// goes back to the editor after a moment to see the result.
#pragma once

#include "play/PacedPlay.h"

#include "engine/Component.h"
#include "engine/Links.h"

#include <glm/vec2.hpp>
#include <optional>
#include <vector>

namespace editor {

class EditorSession;

class PlaytestReturn final : public engine::Component {
public:
    // The seconds between a replay's taps and how long a tap may wait for its spring.
    engine::Setting<play::PaceOptions> pace;
    // How long the decided level stays on screen before a replay goes back.
    engine::Setting<float> lingerSeconds;

    static auto links()
    {
        using T = PlaytestReturn;
        return engine::links(engine::setting("pace", &T::pace, play::PaceOptions {}), engine::setting("lingerSeconds", &T::lingerSeconds, 2.5f));
    }

    void start() override;
    void update() override;

private:
    void noteOutcome(EditorSession& session);
    void replayStep(EditorSession& session);
    void stopReplay(EditorSession& session, std::string why);

    double m_startedAt { 0 };
    bool m_decided { false };
    double m_decidedAt { 0 };
    std::size_t m_next { 0 };
    double m_lastTapAt { -1e9 };
    double m_waitingSince { -1 };
    std::optional<glm::vec2> m_releaseAt;
    bool m_replayOver { false };
};

}
