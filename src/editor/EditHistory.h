// EditHistory: every step of an editing session, to undo and redo.
//
// The history keeps whole layouts (a level is a few kilobytes, a session a few hundred steps), each with the
// words that name its change ("Move spawner 2"), so undo and redo are exact and a step is never half undone.
// A new step after an undo drops the steps that were undone. Steps given one `gather` key in a row fold into
// one (the keystrokes of one typed value are one step). Each change, undo and redo moves `version` on, which
// is what the verdict and the draft file follow.
#pragma once

#include "content/LevelLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace editor {

class EditHistory {
public:
    explicit EditHistory(content::LevelLayout start);

    const content::LevelLayout& current() const { return m_steps[m_at].layout; }
    std::uint64_t version() const { return m_version; }

    // A new step; `gather`, when not empty, folds it into the step before when that one had the same key.
    void apply(content::LevelLayout next, std::string label, std::string gather = {});
    bool canUndo() const { return m_at > 0; }
    bool canRedo() const { return m_at + 1 < m_steps.size(); }
    // The change undo or redo would take back or make again ("Move spawner 2"); empty when there is none.
    const std::string& undoLabel() const;
    const std::string& redoLabel() const;
    bool undo();
    bool redo();
    // Ends the folding of steps, so the next step stands on its own (a typed value was committed).
    void seal() { m_gathering.clear(); }
    std::size_t steps() const { return m_steps.size(); }

private:
    struct Step {
        content::LevelLayout layout;
        std::string label;
    };
    std::vector<Step> m_steps;
    std::size_t m_at { 0 };
    std::string m_gathering;
    std::uint64_t m_version { 1 };
};

}
