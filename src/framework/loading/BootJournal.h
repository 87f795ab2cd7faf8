// BootJournal: the steps of the application's start-up, in order, for the log and the developer overlay.
//
// Every note is logged as information as well. The container context binds one per run.
#pragma once

#include <string>
#include <vector>

namespace framework {

class BootJournal {
public:
    void note(std::string line);
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

}
