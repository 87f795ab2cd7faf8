#include "SpawnerTags.h"

#include "EditorScene.h"
#include "EditorSession.h"

#include "content/LevelLayout.h"
#include "content/Theme.h"

#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiRect.h"

#include <cmath>
#include <string>

namespace editor {

namespace {

constexpr float kBadge = 64;
// Over the arch's top, where the number does not hide the coils.
constexpr float kAboveArch = 0.9f;
// Light, unlike the dark counts the game shows at each spawner's foot, so the two are not mistaken.
constexpr glm::vec4 kBadgeColour = content::palette::kPanelLight;
constexpr glm::vec4 kSelectedBadge { 1.0f, 0.85f, 0.1f, 1 };

}

void SpawnerTags::start()
{
    for (int i = 0; i < content::kMaxSpawners; ++i) {
        const std::string name = "Tag" + std::to_string(i + 1);
        auto& object = engine::uiObject(world(), name.c_str(), gameObject(), { 0, 0 }, { 0, 0 }, { kBadge, kBadge });
        auto& badge = object.addComponent<engine::UiImage>();
        badge.shape = engine::UiShape::Circle;
        badge.raycastTarget = false;
        engine::UiText& number = engine::uiText(world(), "Number", object, std::to_string(i + 1), 40, { 0, 0 }, { kBadge, kBadge });
        number.minFontSize = 24;
        object.setActive(false);
        m_tags.push_back({ *object.getComponent<engine::UiRect>(), badge, number });
    }
}

namespace {

// Badges already placed this frame, and the game's own ones (the springs' counts): a new badge rises above
// any it would lie over, so that every number stays readable on a crowded board (a tower, a fan).
glm::vec2 clearOf(glm::vec2 at, const std::vector<glm::vec2>& taken, float ceiling)
{
    constexpr float kGap = kBadge + 6;
    // Up first; where that runs under the editor's top bar, down instead.
    for (float way : { 1.0f, -1.0f }) {
        glm::vec2 placed = at;
        for (bool moved = true; moved;) {
            moved = false;
            for (const glm::vec2& other : taken) {
                if (std::abs(other.x - placed.x) < kGap && std::abs(other.y - placed.y) < kGap) {
                    placed.y = other.y + way * kGap;
                    moved = true;
                }
            }
        }
        if (placed.y <= ceiling || way < 0)
            return placed;
    }
    return at;
}

// The centres of the count badges on the board's canvas, in reference pixels.
std::vector<glm::vec2> countBadges(engine::World& world, float scale)
{
    std::vector<glm::vec2> centres;
    engine::GameObject* counts = world.find("SpringCounts");
    if (!counts)
        return centres;
    for (engine::Transform* child : counts->transform().children())
        if (child->gameObject().activeInHierarchy())
            centres.push_back(engine::uiLayoutOf(child->gameObject()).rect.center() / scale);
    return centres;
}

}

void SpawnerTags::lateUpdate()
{
    const EditorSession* session = world().instances().findService<EditorSession>();
    const engine::Camera* camera = engine::Camera::main(world());
    const engine::Canvas* canvas = gameObject().getComponentInParent<engine::Canvas>();
    if (!session || !camera || !canvas)
        return;
    const float scale = canvas->scaleFactor(world().screenSize());
    const auto& spawners = session->layout().spawners;
    std::vector<glm::vec2> taken = countBadges(world(), scale);
    // Badges stay on the board, under the editor's top bar.
    const float ceiling = world().screenSize().y / scale - kEditorTopBarHeight - kBadge / 2;
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        Tag& tag = m_tags[i];
        const bool shown = i < spawners.size();
        if (!tag.rect)
            continue;
        tag.rect->gameObject().setActive(shown);
        if (!shown)
            continue;
        const content::SpawnerLayout& spawner = spawners[i];
        const float span = std::hypot(spawner.restPoint.x - spawner.position.x, spawner.restPoint.z - spawner.position.z);
        const glm::vec3 top = (spawner.position + spawner.restPoint) * 0.5f + glm::vec3(0, span * 0.5f + kAboveArch, 0);
        const glm::vec3 seen = camera->worldToScreenPoint(top);
        tag.rect->position = clearOf(glm::vec2(seen.x, seen.y) / scale, taken, ceiling);
        taken.push_back(tag.rect->position);
        const bool selected = static_cast<int>(i) == session->selected();
        tag.badge->color = selected ? kSelectedBadge : kBadgeColour;
        tag.number->color = content::palette::kTextDark;
    }
}

}
