/*
 * Drives the World from browser callbacks. open() makes the WebGL2 context current, bakes the
 * font, builds the front end and records it as the page's own; start() then has the browser call
 * frame() through frameThunk(). Between frames the static event handlers get the object back from
 * their user-data pointer and pass input, pause and focus to the World, mapping pointer positions
 * with the canvas box takeCanvasSize() last stored. A frame runs in a fixed order: canvas size,
 * World step, mixer sync, quit check, render, sound, measurement. Audio crosses into JavaScript
 * through the small EM_JS functions at the top.
 */
#include "frontend/web/BrowserFrontEnd.h"

#include "frontend/TapReadiness.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiInput.h"

#include <emscripten.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace frontend {

namespace {

// Does not own the page: open() sets it, and the destructor clears it only while it still points
// to the object being destroyed.
BrowserFrontEnd* g_page = nullptr;

// Web Audio plays what is queued; a frame tops the queue up to this much sound ahead of the speaker (enough
// to ride out a late frame, little enough that a tap's click still follows the tap).
constexpr double kSoundAhead = 0.12;
// Seconds; the upper bound on what one call of feedSound() renders.
constexpr double kMostSoundAFrame = 0.25;
// Length of the sliding window behind the frame figures, about ten seconds at 60 frames a second.
constexpr std::size_t kMeasuredFrames = 600;
// The step used when there is no earlier frame to measure from: the first frame, and the first
// after a reset or a return from pause.
constexpr float kFirstFrame = 1.0f / 60.0f;

// The page's sound: one AudioContext, made and resumed at the first tap, click or key (browsers keep it
// silent until the player has done something), and a queue of buffers played back to back.
EM_JS(void, coilix_sound_install, (), {
    const sound = {
        context: null,
        next: 0,
        start() {
            try {
                // Every listened event calls start() again, so the one context is reused, and a
                // context the browser has suspended since is resumed at the next gesture.
                if (!sound.context)
                    sound.context = new AudioContext();
                if (sound.context.state !== "running")
                    sound.context.resume();
            } catch (e) {
                console.warn("Coilix: no sound in this browser (" + e + ")");
            }
        },
        running() { return sound.context !== null && sound.context.state === "running"; },
        queued() { return Math.max(0, sound.next - sound.context.currentTime); },
        push(interleaved, frames, rate) {
            const context = sound.context;
            const buffer = context.createBuffer(2, frames, rate);
            const left = buffer.getChannelData(0);
            const right = buffer.getChannelData(1);
            for (let i = 0; i < frames; ++i) {
                left[i] = interleaved[2 * i];
                right[i] = interleaved[2 * i + 1];
            }
            const source = context.createBufferSource();
            source.buffer = buffer;
            source.connect(context.destination);
            // Normally a buffer starts exactly where the last one ends. When the queue has run
            // dry, that moment is past, so it starts 20 ms from now instead. For example, 4800
            // frames at 48000 Hz started at 2.0 s move next to 2.1 s.
            const at = Math.max(sound.next, context.currentTime + 0.02);
            source.start(at);
            sound.next = at + frames / rate;
        },
    };
    Module.coilixSound = sound;
    for (const name of ["pointerdown", "touchend", "keydown"])
        document.addEventListener(name, sound.start, { capture: true });
});

EM_JS(int, coilix_sound_running, (), { return Module.coilixSound.running() ? 1 : 0; });
// Reads the context's clock, so it may be asked only once coilix_sound_running() has returned 1;
// before the first gesture the context is null.
EM_JS(double, coilix_sound_queued, (), { return Module.coilixSound.queued(); });
// A pointer is a byte address and HEAPF32 counts floats, hence the shift by two: address 4096 is
// index 1024. The subarray is a view, not a copy, but push() copies both channels out before it
// returns, so the caller may reuse its buffer at once.
EM_JS(void, coilix_sound_push, (const float* samples, int frames, int rate), {
    Module.coilixSound.push(HEAPF32.subarray(samples >> 2, (samples >> 2) + frames * 2), frames, rate);
});

// The canvas's box in the viewport, in CSS pixels: left, top, width, height.
EM_JS(void, coilix_canvas_box, (const char* selector, double* box), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const rect = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0, width: 1, height: 1 };
    HEAPF64[box >> 3] = rect.left;
    HEAPF64[(box >> 3) + 1] = rect.top;
    HEAPF64[(box >> 3) + 2] = rect.width;
    HEAPF64[(box >> 3) + 3] = rect.height;
});

double mean(const std::deque<double>& values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

double worst(const std::deque<double>& values)
{
    // The empty case must be caught first, since max_element then returns end(), which cannot be
    // dereferenced.
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

}

engine::Result<std::unique_ptr<BrowserFrontEnd>> BrowserFrontEnd::open(engine::World& world, const std::string& canvas)
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // An alpha channel as the desktop's window has: the renderer resolves its multisampled RGBA frame with a
    // blit, which WebGL2 allows only between framebuffers of one format. Every frame is opaque all the same.
    attributes.alpha = EM_TRUE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // The renderer draws its own multisampled frame and resolves it; the canvas itself needs none.
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas.c_str(), &attributes);
    // Handles of real contexts are positive; zero or a negative value is a failure code.
    if (context <= 0)
        return engine::Error { "this browser gives the page no WebGL2 (error " + std::to_string(context) + ")" };
    emscripten_webgl_make_context_current(context);
    // The real renderer's name (GL_RENDERER is only "WebKit WebGL"): RenderTarget picks its anti-aliasing by it.
    emscripten_webgl_enable_extension(context, "WEBGL_debug_renderer_info");
    // A font that cannot be baked does not stop the page: the warning is logged and the renderer
    // gets an empty atlas.
    auto font = FontAtlas::bakeFile(Renderer::defaultFontPath());
    FontAtlas atlas;
    if (font)
        atlas.assign(std::move(*font));
    else
        engine::Log::warning(font.error());
    std::unique_ptr<BrowserFrontEnd> frontEnd(new BrowserFrontEnd(world, canvas, static_cast<int>(context), std::move(atlas)));
    g_page = frontEnd.get();
    return frontEnd;
}

// The renderer is built in the initializer list, so the WebGL context must already be current, as
// open() sees to. The callbacks are registered last, when every member they touch exists.
BrowserFrontEnd::BrowserFrontEnd(engine::World& world, std::string canvas, int context, FontAtlas font)
    : m_world(world)
    , m_canvas(std::move(canvas))
    , m_context(context)
    , m_renderer(std::make_unique<Renderer>(4, std::move(font)))
    , m_pointer(world)
{
    engine::UiInput::install(m_world);
    coilix_sound_install();
    listen();
}

BrowserFrontEnd::~BrowserFrontEnd()
{
    // The loop goes first because it holds a raw pointer to this object. The renderer must go
    // before the context, since its GL objects belong to that context.
    emscripten_cancel_main_loop();
    if (g_page == this)
        g_page = nullptr;
    m_renderer.reset();
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(m_context));
}

void BrowserFrontEnd::listen()
{
    const char* canvas = m_canvas.c_str();
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &BrowserFrontEnd::onMouse);
    // Moves and the release are the window's, so a press dragged off the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &BrowserFrontEnd::onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &BrowserFrontEnd::onMouse);
    // The canvas is enough for all touch events: a browser keeps sending a touch to the element it
    // began on, even when the finger slides off it.
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &BrowserFrontEnd::onTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &BrowserFrontEnd::onTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, &BrowserFrontEnd::onTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &BrowserFrontEnd::onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &BrowserFrontEnd::onKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &BrowserFrontEnd::onVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &BrowserFrontEnd::onFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &BrowserFrontEnd::onFocus);
}

void BrowserFrontEnd::start(std::function<void()> onQuit)
{
    m_onQuit = std::move(onQuit);
    // 0: at the browser's own frame rate (requestAnimationFrame); false: main() goes on and returns.
    emscripten_set_main_loop_arg(&BrowserFrontEnd::frameThunk, this, 0, EM_FALSE);
}

void BrowserFrontEnd::stop()
{
    // The flag backs up the cancelled loop: a call of frame() that still arrives returns before
    // touching the World.
    m_ended = true;
    emscripten_cancel_main_loop();
}

void BrowserFrontEnd::frameThunk(void* self)
{
    static_cast<BrowserFrontEnd*>(self)->frame();
}

void BrowserFrontEnd::takeCanvasSize()
{
    double box[4] = { 0, 0, 1, 1 };
    coilix_canvas_box(m_canvas.c_str(), box);
    m_left = box[0];
    m_top = box[1];
    // At least one CSS pixel each way, because toScreen() divides by these; a hidden or collapsed
    // canvas measures zero.
    m_cssWidth = std::max(1.0, box[2]);
    m_cssHeight = std::max(1.0, box[3]);
    const double ratio = emscripten_get_device_pixel_ratio();
    // A canvas of 360 by 640 CSS pixels at a device ratio of 2.625 gets 945 by 1680 real pixels.
    const glm::ivec2 wanted(std::max(1, static_cast<int>(std::lround(m_cssWidth * ratio))), std::max(1, static_cast<int>(std::lround(m_cssHeight * ratio))));
    // Setting a canvas's size clears it and reallocates its drawing buffer even when the size is
    // the same, so it is done only on a change.
    if (wanted != m_pixels) {
        emscripten_set_canvas_element_size(m_canvas.c_str(), wanted.x, wanted.y);
        m_pixels = wanted;
    }
    m_world.setScreenSize(glm::vec2(m_pixels));
}

void BrowserFrontEnd::frame()
{
    if (m_ended)
        return;
    const double started = emscripten_get_now();
    // The clock is in milliseconds and the World steps in seconds: frames 20 ms apart give 0.02. A
    // negative m_lastStart means there is no earlier frame, and then no interval is recorded
    // either.
    const float dt = m_lastStart < 0 ? kFirstFrame : static_cast<float>((started - m_lastStart) / 1000.0);
    if (m_lastStart >= 0)
        m_intervals.push_back(started - m_lastStart);
    m_lastStart = started;
    // Before the step, so that the World works with the size this frame will be rendered at.
    takeCanvasSize();
    m_world.step(dt);
    m_mixer.sync(m_world);
    // The step that asks to quit is not rendered. m_ended is set before the callback, so onQuit
    // cannot run a second time from here, and no member is used after it returns.
    if (m_world.quitRequested()) {
        m_ended = true;
        emscripten_cancel_main_loop();
        if (m_onQuit)
            m_onQuit();
        return;
    }
    m_renderer->render(m_world, m_pixels);
    feedSound();
    ++m_figures.frames;
    // The negative start value makes this a one-time record; acceptsTaps() is not called again
    // once it has succeeded. The time is taken after rendering and sound.
    if (m_figures.firstTappableMs < 0 && acceptsTaps(m_world)) {
        m_figures.firstTappableMs = emscripten_get_now();
        m_figures.firstTappableFrame = m_figures.frames;
        engine::Log::info("First frame that takes a tap: frame {0}, {1} ms after the page started", m_figures.frames,
            static_cast<int>(std::lround(m_figures.firstTappableMs)));
    }
    measure(started, emscripten_get_now());
}

void BrowserFrontEnd::feedSound()
{
    // Until the context runs nothing is rendered, so the mixer does not produce sound that would
    // pile up unheard in the queue.
    if (!coilix_sound_running())
        return;
    const double queued = coilix_sound_queued();
    if (queued >= kSoundAhead)
        return;
    const int rate = m_mixer.sampleRate();
    // Fills the gap up to the target plus one 60 Hz frame, which is about what plays before the
    // next call. With 0.05 s queued at 48000 Hz that is 0.07 + 0.0167 s, about 4160 frames.
    const auto frames = static_cast<std::size_t>(std::min(kMostSoundAFrame, kSoundAhead - queued + 1.0 / 60.0) * rate);
    // The JavaScript side reads exactly two interleaved floats per frame, so the mixer's channel
    // count has to stay 2.
    m_sound.resize(frames * static_cast<std::size_t>(m_mixer.channels()));
    m_mixer.render(m_sound.data(), frames);
    coilix_sound_push(m_sound.data(), static_cast<int>(frames), rate);
}

void BrowserFrontEnd::measure(double started, double ended)
{
    m_work.push_back(ended - started);
    // Both queues are trimmed to the same length, but m_intervals is filled in frame() and lacks
    // an entry for a frame with no predecessor. The sample count is therefore taken from m_work.
    while (m_work.size() > kMeasuredFrames)
        m_work.pop_front();
    while (m_intervals.size() > kMeasuredFrames)
        m_intervals.pop_front();
    m_figures.sampled = static_cast<int>(m_work.size());
    m_figures.meanWorkMs = mean(m_work);
    m_figures.worstWorkMs = worst(m_work);
    m_figures.meanIntervalMs = mean(m_intervals);
    m_figures.worstIntervalMs = worst(m_intervals);
}

void BrowserFrontEnd::resetFrameTimes()
{
    // Only the timings go; the total frame count and the first tappable frame are kept.
    m_work.clear();
    m_intervals.clear();
    m_figures.sampled = 0;
    m_figures.meanWorkMs = m_figures.worstWorkMs = m_figures.meanIntervalMs = m_figures.worstIntervalMs = 0;
    // The next interval starts at the next frame, not at the last one before the reset.
    m_lastStart = -1;
}

void BrowserFrontEnd::pushBackKey()
{
    m_world.input().pushBackKey();
}

// Browser coordinates run down from the viewport's top, the World's up from the canvas's bottom.
// With the canvas at left 100, top 0, 360 by 640 CSS pixels and 720 by 1280 real ones, a click at
// (190, 160) becomes (180, 960).
glm::vec2 BrowserFrontEnd::toScreen(double clientX, double clientY) const
{
    const double x = (clientX - m_left) / m_cssWidth * m_pixels.x;
    const double y = (clientY - m_top) / m_cssHeight * m_pixels.y;
    return { static_cast<float>(x), static_cast<float>(m_pixels.y - y) };
}

void BrowserFrontEnd::setPaused(bool paused)
{
    // Repeated reports of the same state must not reach the World as new pauses or restart the
    // frame clock.
    if (paused == m_paused)
        return;
    m_paused = paused;
    m_world.setApplicationPaused(paused);
    // The frames stop while the page is hidden; the first one back is not a long frame of its own.
    if (!paused)
        m_lastStart = -1;
}

EM_BOOL BrowserFrontEnd::onMouse(int type, const EmscriptenMouseEvent* event, void* self)
{
    auto* page = static_cast<BrowserFrontEnd*>(self);
    const glm::vec2 point = page->toScreen(static_cast<double>(event->clientX), static_cast<double>(event->clientY));
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        // Only the primary button counts. The returned value tells the browser whether the event
        // was consumed, which suppresses its default action.
        return event->button == 0 && page->m_pointer.mouseDown(point);
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        return page->m_pointer.mouseMove(point);
    case EMSCRIPTEN_EVENT_MOUSEUP:
        return event->button == 0 && page->m_pointer.mouseUp(point);
    default:
        return EM_FALSE;
    }
}

EM_BOOL BrowserFrontEnd::onTouch(int type, const EmscriptenTouchEvent* event, void* self)
{
    auto* page = static_cast<BrowserFrontEnd*>(self);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list holds the fingers resting on the screen too; only those this event is about are
        // passed on.
        if (!touch.isChanged)
            continue;
        const glm::vec2 point = page->toScreen(static_cast<double>(touch.clientX), static_cast<double>(touch.clientY));
        const auto finger = static_cast<std::int64_t>(touch.identifier);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            page->m_pointer.fingerDown(finger, point);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
            page->m_pointer.fingerMove(finger, point);
        else
            page->m_pointer.fingerUp(finger, point);
    }
    // Taken: no scrolling, no zoom, and none of the mouse events a browser makes up from a touch.
    return EM_TRUE;
}

EM_BOOL BrowserFrontEnd::onKey(int, const EmscriptenKeyboardEvent* event, void* self)
{
    auto* page = static_cast<BrowserFrontEnd*>(self);
    engine::Input& input = page->m_world.input();
    const std::string_view key(event->key);
    if (key == "Escape") {
        // Holding Escape counts as one back press, yet the repeats are consumed as well. Backspace
        // below has no such check, so holding it keeps erasing.
        if (!event->repeat)
            input.pushBackKey();
        return EM_TRUE;
    }
    if (key == "Backspace") {
        input.pushEraseBack();
        return EM_TRUE;
    }
    // A printable key is one character (up to four bytes of UTF-8); named keys (F5, Tab, ...) stay the browser's.
    const bool printable = !key.empty() && key.size() <= 4 && (key.size() == 1 || static_cast<unsigned char>(key[0]) >= 0xC0)
        && !event->ctrlKey && !event->metaKey && !event->altKey;
    // "é" passes, as its first UTF-8 byte is 0xC3; "F5" does not, being two bytes that start with
    // a plain letter. Ctrl, Meta and Alt combinations are left to the browser too.
    if (!printable)
        return EM_FALSE;
    input.pushText(std::string(key));
    return EM_FALSE;
}

EM_BOOL BrowserFrontEnd::onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self)
{
    static_cast<BrowserFrontEnd*>(self)->setPaused(event->hidden != 0);
    return EM_FALSE;
}

EM_BOOL BrowserFrontEnd::onFocus(int type, const EmscriptenFocusEvent*, void* self)
{
    // One handler serves both blur and focus, and the event type tells them apart.
    static_cast<BrowserFrontEnd*>(self)->m_world.setApplicationFocused(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

BrowserFrontEnd* pageFrontEnd()
{
    return g_page;
}

Renderer* pageRenderer()
{
    // Null before open() has succeeded and after the page's front end is destroyed, so callers
    // must check.
    return g_page ? &g_page->renderer() : nullptr;
}

}
