// BoardMarks: what the level editor draws on the board besides the level itself: the grid a tap snaps to
// (a dot at every whole unit of the play field), the selected spring (a ring at its spawner, a dot at its
// rest point and the line between), and the relations of the last verdict: a red line from each spring to
// every spring it lies over, ending in a bead on the covered one, and a blue line from a spring down to the
// spawner whose spot it lies on (that spawner waits for it to leave).
//
// The marks are unlit flat shapes in the world, drawn with the board; they take no presses. They are made
// again when the level, the selection or the verdict changes.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <cstdint>

namespace editor {

class EditorSession;
struct Judgement;

class BoardMarks final : public engine::Component {
public:
    void start() override;
    void lateUpdate() override;

private:
    void drawGrid();
    void redraw(const EditorSession& session);
    void drawSelection(const EditorSession& session, engine::GameObject& parent);
    void drawRelations(const EditorSession& session, const Judgement& judged, engine::GameObject& parent);

    engine::Ref<engine::GameObject> m_changing;
    std::uint64_t m_drawnVersion { 0 };
    int m_drawnSelection { -2 };
    std::uint64_t m_drawnVerdict { 0 };
};

}
