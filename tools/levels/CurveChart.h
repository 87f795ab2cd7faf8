// CurveChart: the difficulty curve as a picture — the target first-try win rate of each level as a line, the
// band of 10 points around it, and the rate the population measured as a dot per level (hard levels in red),
// written as a PNG.
//
// Drawn on a plain RGBA canvas of our own (lines, dots and text from the DejaVu font through stb_truetype;
// the file through stb_image_write), so the level tools need no window or GL context.
#pragma once

#include "engine/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace levels {

struct CurvePoint {
    int level { 0 };
    double target { 0 };
    // Empty for a level that could not be measured.
    std::optional<double> measured;
    bool hard { false };
};

struct CurvePicture {
    std::string title;
    // A line under the title: who measured, the share within the band.
    std::string note;
    std::vector<CurvePoint> points;
};

// The PNG, 1600 x 800 pixels. An error names what could not be done (the font, the file).
engine::Result<void> drawCurve(const CurvePicture& picture, const std::filesystem::path& png);

}
