/*
 * On its first update, compares the label texts with a set of hard level numbers and places a
 * badge for each match, then may hide the blur for the current level. `once` keeps later updates
 * from placing the badges again.
 */
#include "game/menus/hardLevelSystem.h"

#include "game/menus/LevelSystem.h"

#include "engine/World.h"

#include <string>
#include <unordered_set>

namespace {

constexpr int kFirstHardLabel = 10;
constexpr int kLastHardLabel = 10000;
constexpr int kHardStep = 5;

// Holds "10", "15", "20" and so on up to "10000", built on the first call and reused. The match is
// on the exact text, so a label such as "Level 10" gets no badge.
const std::unordered_set<std::string>& hardLabels()
{
    static const std::unordered_set<std::string> labels = [] {
        std::unordered_set<std::string> set;
        for (int level = kFirstHardLabel; level <= kLastHardLabel; level += kHardStep)
            set.insert(std::to_string(level));
        return set;
    }();
    return labels;
}

}

hardLevelSystem::hardLevelSystem() = default;

void hardLevelSystem::update()
{
    if (once)
        return;
    placeBadges();
    once = true;
}

void hardLevelSystem::placeBadges()
{
    engine::GameObject* place = world().find("RedHardLevelsplace");
    for (const auto& label : texts) {
        if (!label || !HardLevelObj || !hardLabels().contains(label->text))
            continue;
        engine::Transform* parent = label->transform().parent();
        glm::vec3 where = parent ? parent->position() : label->transform().position();
        engine::GameObject& badge = world().instantiate(HardLevelObj, place ? &place->transform() : nullptr);
        badge.transform().setPosition(where);
    }
    // Without a level system the level counts as 0, which fails the range test and leaves the blur
    // alone.
    int level = levelSystem ? levelSystem->Level : 0;
    if (MainBlur && level >= 20 && level <= 1000 && level % kHardStep == 0)
        MainBlur->setActive(false);
}
