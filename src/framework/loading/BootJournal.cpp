/*
 * Logs each line before storing it, because storing moves the text.
 */
#include "BootJournal.h"

#include "engine/Log.h"

namespace framework {

void BootJournal::note(std::string line)
{
    engine::Log::info(line);
    m_lines.push_back(std::move(line));
}

}
