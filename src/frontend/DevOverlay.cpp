/*
 * Owns the Dear ImGui context and its SDL and OpenGL backends for as long as the overlay object
 * lives. Each frame, frameTime() updates the averages, handle() passes events on, and draw()
 * builds and renders one fixed window from the world's counters, the render statistics and
 * optional notes. A hidden overlay skips events and drawing, but its averages keep running.
 */
#include "DevOverlay.h"

#include "engine/Physics.h"
#include "engine/World.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

namespace frontend {

DevOverlay::DevOverlay(SDL_Window* window, void* glContext)
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // nothing written next to the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330");
}

DevOverlay::~DevOverlay()
{
    // Reverse order of the constructor: both backends keep their data in the context, so it goes
    // last.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DevOverlay::handle(const SDL_Event& event)
{
    if (!m_visible)
        return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    bool mouse = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEMOTION;
    // Key and wheel events reach ImGui too but are never claimed, so the game still gets them.
    return mouse && ImGui::GetIO().WantCaptureMouse;
}

void DevOverlay::frameTime(float seconds)
{
    if (seconds <= 0)
        return;
    float fps = 1.0f / seconds;
    // A short exponential average: steady enough to read, quick enough to see a hitch.
    m_fps = m_fps == 0 ? fps : m_fps + (fps - m_fps) * 0.1f;
    // Zero means no sample yet, so the first frame sets the average outright. After steady 60 fps,
    // one 100 ms frame moves the figures to 55 fps and about 25 ms.
    m_frameMs = m_frameMs == 0 ? seconds * 1000 : m_frameMs + (seconds * 1000 - m_frameMs) * 0.1f;
}

void DevOverlay::draw(engine::World& world, const RenderStats& stats, const std::function<std::vector<std::string>()>& notes)
{
    if (!m_visible)
        return;
    // Both backends must start their frame before ImGui::NewFrame(), which uses the display size
    // and input they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.7f);
    ImGui::Begin("Developer", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    ImGui::Text("%.1f fps  %.2f ms", static_cast<double>(m_fps), static_cast<double>(m_frameMs));
    ImGui::Text("objects %zu  colliders %zu", world.objectCount(), world.physics().colliderCount());
    ImGui::Text("instances %zu  ui quads %zu  draws %d", stats.instances, stats.uiQuads, stats.drawCalls);
    ImGui::Text("scene \"%s\"  frame %llu", world.activeScene().c_str(), static_cast<unsigned long long>(world.time().frameCount()));
    if (notes) {
        std::vector<std::string> lines = notes();
        if (!lines.empty())
            ImGui::Separator();
        for (const std::string& line : lines)
            ImGui::TextUnformatted(line.c_str());
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}
