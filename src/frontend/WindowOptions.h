// WindowOptions: how the front end opens its window and how long it runs.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

struct WindowOptions {
    std::string title { "Coilix" };
    // Portrait phone proportions by default; the size is in window points (high-DPI may give more pixels).
    int width { 540 };
    int height { 960 };
    bool fullscreen { false };
    bool resizable { true };
    // Vertical sync unless the World asks for a fixed frame rate (Time::targetFrameRate).
    bool vsync { true };
    // With a screenshot path: run `frames` frames and write the last one as a PNG, then quit.
    std::string screenshotPath;
    // Frames to run before quitting; negative runs until the window closes or the World quits.
    int frames { -1 };
    // Quit after the first frame on screen that shows a control a tap can press, printing the time since the
    // process started (the start-up benchmark); offscreen when there is no display.
    bool exitAtFirstInteractiveFrame { false };
    // Where the baked font is kept between runs; none bakes it every start.
    std::optional<std::filesystem::path> fontCacheDir;
    // Start with the developer overlay shown (F12 toggles it).
    bool overlay { false };
    // Lines the overlay shows under its figures (the application's start-up steps); asked only while shown.
    std::function<std::vector<std::string>()> overlayNotes;
};

}
