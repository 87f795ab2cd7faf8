// CertificateCheck: replays a stored order of taps on a level and says whether it wins, or where it breaks.
#pragma once

#include "Puzzle.h"

#include <string>
#include <vector>

namespace levels {

struct CertificateReport {
    bool wins { false };
    // 1-based tap number where the replay broke (0 when it wins, or it ran out of taps).
    int failedTap { 0 };
    std::string problem;
};

// `taps` are 0-based spawner indices.
CertificateReport checkCertificate(const Puzzle& puzzle, const std::vector<int>& taps);

}
