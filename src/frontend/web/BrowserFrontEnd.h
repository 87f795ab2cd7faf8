// BrowserFrontEnd: runs a World in a web page: the page's canvas with a WebGL2 context and the renderer the
// desktop uses, mouse and touch through the desktop's pointer path (PrimaryPointer), the back key from
// Escape and from the browser's back (the page turns history-back into pushBackKey()), the page's
// visibility and focus as application pause and focus, and sound through Web Audio once the page's first
// tap, click or key has let it start (browsers start no sound before one).
//
// The browser calls each frame (requestAnimationFrame): the frame reads the canvas's size (the page's style
// keeps the canvas at 9:16 within the viewport, with bands where it does not fit; its pixels follow the
// device's pixel ratio), steps the World by the time since the last frame, renders and feeds the sound
// queue. It measures what the page is judged by: the time from the page's start to the first frame that
// takes a tap (TapReadiness), and the length of recent frames.
//
// One per page; its renderer also draws the pictures of play scripts (pageRenderer()).
#pragma once

#include "frontend/AudioMixer.h"
#include "frontend/PrimaryPointer.h"
#include "frontend/Renderer.h"

#include "engine/Result.h"

#include <emscripten/html5.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace frontend {

struct FrameFigures {
    // Milliseconds from the page's start (the browser's time origin) to the end of the first frame that took
    // a tap; negative until there was one.
    double firstTappableMs { -1 };
    int firstTappableFrame { 0 };
    int frames { 0 };
    // Over the frames since the last reset (at most the last 600): the time from one frame to the next as the
    // browser gave them, and the frame's own work (step, render, sound), in milliseconds.
    int sampled { 0 };
    double meanIntervalMs { 0 };
    double worstIntervalMs { 0 };
    double meanWorkMs { 0 };
    double worstWorkMs { 0 };
};

class BrowserFrontEnd {
public:
    // Makes the WebGL2 context on the canvas with the given CSS selector, the renderer and the sound.
    static engine::Result<std::unique_ptr<BrowserFrontEnd>> open(engine::World& world, const std::string& canvas = "#canvas");
    ~BrowserFrontEnd();
    BrowserFrontEnd(const BrowserFrontEnd&) = delete;
    BrowserFrontEnd& operator=(const BrowserFrontEnd&) = delete;

    // Hands the frames to the browser and returns at once. When the World quits, onQuit runs once, after the
    // last frame.
    void start(std::function<void()> onQuit);
    // No more frames: the page is going away.
    void stop();
    // Gives the World the canvas's size in pixels now (a play script run before the first frame needs it).
    void takeCanvasSize();
    void pushBackKey();
    // Forgets the frames measured so far, so that the next ones are measured on their own.
    void resetFrameTimes();

    Renderer& renderer() { return *m_renderer; }
    const FrameFigures& figures() const { return m_figures; }

private:
    BrowserFrontEnd(engine::World& world, std::string canvas, int context, FontAtlas font);
    void listen();
    void frame();
    void feedSound();
    void measure(double started, double ended);
    glm::vec2 toScreen(double clientX, double clientY) const;
    void setPaused(bool paused);

    static void frameThunk(void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    static EM_BOOL onFocus(int type, const EmscriptenFocusEvent* event, void* self);

    engine::World& m_world;
    std::string m_canvas;
    int m_context { 0 };
    std::unique_ptr<Renderer> m_renderer;
    AudioMixer m_mixer;
    PrimaryPointer m_pointer;
    std::function<void()> m_onQuit;
    std::vector<float> m_sound;
    glm::ivec2 m_pixels { 1 };
    // The canvas on the page, in CSS pixels of the viewport.
    double m_left { 0 };
    double m_top { 0 };
    double m_cssWidth { 1 };
    double m_cssHeight { 1 };
    double m_lastStart { -1 };
    std::deque<double> m_intervals;
    std::deque<double> m_work;
    FrameFigures m_figures;
    bool m_paused { false };
    bool m_ended { false };
};

// The page's front end and its renderer, while there is one.
BrowserFrontEnd* pageFrontEnd();
Renderer* pageRenderer();

}
