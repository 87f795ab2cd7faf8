/*
 * Draws the editor's marks as child objects in two groups: a grid made once at start, and a
 * "Marks" object that is thrown away and built anew. Each lateUpdate compares the session's
 * version, selection and judged version with the three it last drew, and goes on to redraw when
 * one of them differs. The selection is drawn first, then the relations if the session has a
 * verdict to give.
 */
#include "BoardMarks.h"

#include "EditorSession.h"

#include "content/LevelLayout.h"

#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace editor {

namespace {

constexpr glm::vec4 kGridColour { 0.55f, 0.50f, 0.45f, 1 };
constexpr glm::vec4 kSelectedColour { 1.0f, 0.85f, 0.1f, 1 };
constexpr glm::vec4 kCoverColour { 0.95f, 0.2f, 0.15f, 1 };
constexpr glm::vec4 kSpotColour { 0.15f, 0.45f, 1.0f, 1 };
// Over a spring's arch, so a relation's line is not hidden inside the coils.
constexpr float kOverArch = 0.45f;
// Flat marks lie at this height, just over y = 0.
constexpr float kFloor = 0.03f;

// The four materials are made on the first call and shared from then on, so a redraw makes none.
// The colour itself is the key, compared exactly: a colour other than the three tested gets the
// grid's material, so a new mark colour needs its own entry here.
const engine::MaterialRef& material(const glm::vec4& colour)
{
    static const engine::MaterialRef grid = engine::makeMaterial("EditorGrid", kGridColour, false);
    static const engine::MaterialRef selected = engine::makeMaterial("EditorSelected", kSelectedColour, false);
    static const engine::MaterialRef cover = engine::makeMaterial("EditorCover", kCoverColour, false);
    static const engine::MaterialRef spot = engine::makeMaterial("EditorSpot", kSpotColour, false);
    if (colour == kSelectedColour)
        return selected;
    if (colour == kCoverColour)
        return cover;
    if (colour == kSpotColour)
        return spot;
    return grid;
}

void shape(engine::GameObject& parent, const char* name, engine::MeshShape mesh, glm::vec3 at, glm::vec3 scale, const glm::vec4& colour)
{
    auto& object = parent.world().createObject(name, parent);
    object.transform().setPosition(at);
    object.transform().setLocalScale(scale);
    object.addComponent<engine::MeshRenderer>(engine::makeMesh(mesh), material(colour));
}

// A line is a box centred between its ends, turned towards `to` and stretched along its Z: from
// (0, 0, 0) to (0, 0, 2) it sits at (0, 0, 1) with a Z scale of 2.
void line(engine::GameObject& parent, const char* name, glm::vec3 from, glm::vec3 to, float width, const glm::vec4& colour)
{
    const float length = glm::length(to - from);
    // Ends that coincide give no direction to turn towards, so nothing is drawn.
    if (length < 1e-3f)
        return;
    auto& object = parent.world().createObject(name, parent);
    object.transform().setPosition((from + to) * 0.5f);
    // The up vector must not run along the line, or the box's roll is undefined. Within about 8
    // degrees of vertical (y over 0.99 of the length), X takes the place of Y as up.
    object.transform().lookAt(to, std::abs((to - from).y) > 0.99f * length ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    object.transform().setLocalScale({ width, width, length });
    object.addComponent<engine::MeshRenderer>(engine::makeMesh(engine::MeshShape::Box), material(colour));
}

// The top of a spring's arch: halfway along, as high as half its span.
glm::vec3 archTop(const content::SpawnerLayout& spawner)
{
    // Height is left out of the span: a spawner at (0, 0, 0) with its rest point at (0, 0, 2) has
    // span 2, so the top is at (0, 1.45, 1).
    const glm::vec3 middle = (spawner.position + spawner.restPoint) * 0.5f;
    const float span = std::hypot(spawner.restPoint.x - spawner.position.x, spawner.restPoint.z - spawner.position.z);
    return { middle.x, span * 0.5f + kOverArch, middle.z };
}

}

void BoardMarks::start()
{
    drawGrid();
}

void BoardMarks::drawGrid()
{
    auto& grid = world().createObject("Grid", gameObject());
    // The casts cut towards zero, so a bound of -3.5 would start the dots at -3, inside the field.
    // Both ends are included.
    for (int x = static_cast<int>(content::kFieldMinX); x <= static_cast<int>(content::kFieldMaxX); ++x)
        for (int z = static_cast<int>(content::kFieldMinZ); z <= static_cast<int>(content::kFieldMaxZ); ++z)
            shape(grid, "Dot", engine::MeshShape::Cylinder, { static_cast<float>(x), kFloor, static_cast<float>(z) }, { 0.09f, 0.01f, 0.09f },
                kGridColour);
}

void BoardMarks::lateUpdate()
{
    const EditorSession* session = world().instances().findService<EditorSession>();
    if (!session)
        return;
    const std::uint64_t verdict = session->judgedVersion();
    // Without this return the marks would be destroyed and made again every frame.
    if (session->version() == m_drawnVersion && session->selected() == m_drawnSelection && verdict == m_drawnVerdict)
        return;
    m_drawnVersion = session->version();
    m_drawnSelection = session->selected();
    m_drawnVerdict = verdict;
    redraw(*session);
}

void BoardMarks::redraw(const EditorSession& session)
{
    // The changing marks share one parent apart from "Grid", so replacing them leaves the grid
    // standing. On the first redraw there is no old group yet.
    if (engine::GameObject* old = m_changing.get())
        world().destroy(*old);
    auto& changing = world().createObject("Marks", gameObject());
    m_changing = changing;
    drawSelection(session, changing);
    // Relations are read off the board the verdict was worked out on: an old one would point at springs
    // that have moved.
    if (const Judgement* judged = session.verdict())
        drawRelations(session, *judged, changing);
}

void BoardMarks::drawSelection(const EditorSession& session, engine::GameObject& parent)
{
    // A negative selection means none. It has to be turned away before the cast below, which would
    // make a huge index of -1.
    if (session.selected() < 0)
        return;
    const content::SpawnerLayout& spawner = session.layout().spawners[static_cast<std::size_t>(session.selected())];
    const glm::vec3 from(spawner.position.x, kFloor, spawner.position.z);
    const glm::vec3 to(spawner.restPoint.x, kFloor, spawner.restPoint.z);
    shape(parent, "SelectedSpawner", engine::MeshShape::Cylinder, from, { 1.0f, 0.02f, 1.0f }, kSelectedColour);
    shape(parent, "SelectedRest", engine::MeshShape::Cylinder, to, { 0.45f, 0.02f, 0.45f }, kSelectedColour);
    line(parent, "SelectedSpan", from, to, 0.08f, kSelectedColour);
}

void BoardMarks::drawRelations(const EditorSession& session, const Judgement& judged, engine::GameObject& parent)
{
    const auto& spawners = session.layout().spawners;
    // The verdict's lists are indexed like the spawners; the shortest of the three sets the limit,
    // so no index runs past an end.
    const std::size_t count = std::min({ spawners.size(), judged.coveredBy.size(), judged.spotBlockedBy.size() });
    for (std::size_t j = 0; j < count; ++j) {
        for (std::size_t i = 0; i < count; ++i) {
            if (i == j)
                continue;
            // Bit i of an entry for spring j stands for spring i: coveredBy[2] == 0b011 draws red
            // lines from springs 0 and 1 to spring 2. An entry has room for spawners 0 to 31.
            const std::uint32_t mask = 1u << i;
            if (judged.coveredBy[j] & mask) {
                const glm::vec3 top = archTop(spawners[j]);
                line(parent, "Covers", archTop(spawners[i]), top, 0.09f, kCoverColour);
                shape(parent, "Covered", engine::MeshShape::Sphere, top, { 0.32f, 0.32f, 0.32f }, kCoverColour);
            }
            if (judged.spotBlockedBy[j] & mask) {
                // The blue line ends on the floor at the waiting spawner's own position, not at
                // the top of its arch.
                const glm::vec3 spot(spawners[j].position.x, kFloor, spawners[j].position.z);
                line(parent, "OnSpot", archTop(spawners[i]), spot, 0.07f, kSpotColour);
                shape(parent, "Spot", engine::MeshShape::Cylinder, spot, { 0.55f, 0.02f, 0.55f }, kSpotColour);
            }
        }
    }
}

}
