#include "FrontEnd.h"

#include "AudioMixer.h"
#include "AudioOutput.h"
#include "DevOverlay.h"
#include "InputBridge.h"
#include "Renderer.h"
#include "Screenshot.h"
#include "TapReadiness.h"
#include "Window.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiInput.h"

#include <SDL.h>
#include <cstdio>
#include <epoxy/gl.h>
#include <future>
#include <thread>

namespace frontend {

namespace {

double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

constexpr float kScreenshotFrame = 1.0f / 60.0f;

// A start that shows nothing to tap after ten seconds of frames is broken, not slow.
constexpr int kFirstFrameGiveUp = 600;

// Taken during static initialisation, before main(): as near the process start as the program can see.
const double kProcessStart = steadySeconds();

FontAtlas takeFont(FontAtlas::CachedLoad loaded)
{
    for (const std::string& warning : loaded.warnings)
        engine::Log::warning(warning);
    FontAtlas atlas;
    if (loaded.font)
        atlas.assign(std::move(*loaded.font));
    else
        engine::Log::warning(loaded.font.error());
    return atlas;
}

}

FrontEnd::FrontEnd(engine::World& world, WindowOptions options)
    : clock(steadySeconds)
    , m_world(world)
    , m_options(std::move(options))
{
}

int FrontEnd::run()
{
    bool capture = !m_options.screenshotPath.empty();
    bool offscreen = !displayAvailable();
    if (offscreen && !capture && !m_options.exitAtFirstInteractiveFrame) {
        engine::Log::error("No display available; use --headless to run without a window");
        return 1;
    }
    // The font is the slowest thing a start makes; it needs no GL context, so it is baked (or read from the
    // cache) while the window and its context are made. The log is the main thread's, so the worker hands
    // its warnings back instead of writing them.
    std::optional<std::filesystem::path> cacheDir = m_options.fontCacheDir;
    auto font = std::async(std::launch::async, [cacheDir]() -> FontAtlas::CachedLoad {
        if (cacheDir)
            return FontAtlas::loadCached(Renderer::defaultFontPath(), *cacheDir);
        return { FontAtlas::bakeFile(Renderer::defaultFontPath()), {} };
    });
    auto opened = Window::open(m_options, offscreen);
    if (!opened) {
        engine::Log::error("Cannot open the window: {0}", opened.error());
        return 1;
    }
    std::unique_ptr<Window> window = std::move(opened).value();
    if (window->offscreen())
        engine::Log::info("No display: rendering offscreen");
    Renderer renderer(4, takeFont(font.get()));
    AudioMixer mixer;
    AudioOutput audio(mixer);
    audio.open();
    auto ui = engine::UiInput::install(m_world);
    InputBridge input(m_world);
    DevOverlay overlay(window->sdlWindow(), window->glContext());
    overlay.setVisible(m_options.overlay);

    int frames = capture && m_options.frames < 0 ? 1 : m_options.frames;
    int targetFps = -2;
    double last = clock();
    int exitCode = 0;
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12 && event.key.repeat == 0) {
                overlay.toggle();
                continue;
            }
            if (overlay.handle(event))
                continue;
            input.setSizes(window->pointSize(), window->pixelSize());
            input.handle(event);
        }
        if (m_world.quitRequested())
            break;
        int fps = m_world.time().targetFrameRate();
        if (fps != targetFps) {
            targetFps = fps;
            window->setVsync(m_options.vsync && fps <= 0);
        }
        double now = clock();
        auto dt = capture ? kScreenshotFrame : static_cast<float>(now - last);
        last = now;
        glm::ivec2 pixels = window->pixelSize();
        m_world.setScreenSize(glm::vec2(pixels));
        m_world.step(dt);
        mixer.sync(m_world);
        bool lastFrame = frames >= 0 && frame == frames - 1;
        // A screenshot run shows nothing but its last frame, so the frames before it are only stepped: the
        // picture is the same and a software rasteriser is spared the anti-aliased frames nobody sees.
        if (capture && !lastFrame)
            continue;
        renderer.render(m_world, pixels);
        overlay.frameTime(dt);
        overlay.draw(m_world, renderer.stats(), m_options.overlayNotes);
        if (capture && lastFrame) {
            std::vector<std::uint8_t> rgba;
            Renderer::readPixels(pixels, rgba);
            if (!writePng(m_options.screenshotPath, pixels.x, pixels.y, rgba))
                exitCode = 1;
        }
        window->swap();
        if (m_options.exitAtFirstInteractiveFrame && acceptsTaps(m_world)) {
            glFinish();
            std::printf("first interactive frame %d after %.1f ms\n", frame + 1, (steadySeconds() - kProcessStart) * 1000.0);
            std::fflush(stdout);
            break;
        }
        if (m_options.exitAtFirstInteractiveFrame && frame + 1 >= kFirstFrameGiveUp) {
            engine::Log::error("No frame took a tap within {0} frames", kFirstFrameGiveUp);
            exitCode = 1;
            break;
        }
        if (fps > 0 && !capture) {
            double due = now + 1.0 / fps;
            double wait = due - clock();
            if (wait > 0)
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    audio.close();
    m_world.shutdown();
    return exitCode;
}

int runWindowed(engine::World& world, const WindowOptions& options)
{
    FrontEnd frontEnd(world, options);
    return frontEnd.run();
}

}
