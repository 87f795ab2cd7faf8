#include "SpawnerTags.h"

#include "EditorSession.h"

#include "content/LevelLayout.h"
#include "content/Theme.h"

#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiObjects.h"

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

void SpawnerTags::lateUpdate()
{
    const EditorSession* session = world().instances().findService<EditorSession>();
    const engine::Camera* camera = engine::Camera::main(world());
    const engine::Canvas* canvas = gameObject().getComponentInParent<engine::Canvas>();
    if (!session || !camera || !canvas)
        return;
    const float scale = canvas->scaleFactor(world().screenSize());
    const auto& spawners = session->layout().spawners;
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
        tag.rect->position = glm::vec2(seen.x, seen.y) / scale;
        const bool selected = static_cast<int>(i) == session->selected();
        tag.badge->color = selected ? kSelectedBadge : kBadgeColour;
        tag.number->color = content::palette::kTextDark;
    }
}

}
