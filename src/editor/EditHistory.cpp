/*
 * Holds the steps in a list with m_at as the index of the current one; undo and redo only move
 * that index, and apply cuts off whatever lies beyond it.
 */
#include "EditHistory.h"

namespace editor {

namespace {

const std::string kNothing;

}

EditHistory::EditHistory(content::LevelLayout start)
{
    m_steps.push_back({ std::move(start), {} });
}

void EditHistory::apply(content::LevelLayout next, std::string label, std::string gather)
{
    ++m_version;
    m_steps.resize(m_at + 1);
    // A folded step keeps its first label and adds no entry, so one undo takes back the whole run.
    // The opening layout at index 0 is never folded into.
    if (!gather.empty() && gather == m_gathering && m_at > 0) {
        m_steps[m_at].layout = std::move(next);
        return;
    }
    m_gathering = std::move(gather);
    m_steps.push_back({ std::move(next), std::move(label) });
    ++m_at;
}

const std::string& EditHistory::undoLabel() const
{
    return canUndo() ? m_steps[m_at].label : kNothing;
}

const std::string& EditHistory::redoLabel() const
{
    return canRedo() ? m_steps[m_at + 1].label : kNothing;
}

bool EditHistory::undo()
{
    if (!canUndo())
        return false;
    --m_at;
    m_gathering.clear();
    ++m_version;
    return true;
}

bool EditHistory::redo()
{
    if (!canRedo())
        return false;
    ++m_at;
    m_gathering.clear();
    ++m_version;
    return true;
}

}
