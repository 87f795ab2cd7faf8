// SpringTemplate: the spring as a scene editor would hold it, the spring part, and the spring spawner.
//
// A spring copy is a root with SpringController and the children "A" (rear end, holding the body
// "Spring"), "B" (the moving front end: tag "Spring", a box collider switched on 0.5 s after the spring is
// shown, SpringColor, and the inactive merge detector "Detection"), and "CheckingHeight" (the overlap
// column, fitted between the ends). The body builds its parts at run time from the part template: each
// part holds the tap target "spring" (tag "check", box collider, TapThis) whose child "WhichOne" holds
// the skins (ring meshes, one per shop skin).
//
// The spring lies along its root's local +Z from A to B, so a spawner should face its rest point; the
// merge detector reaches the springs standing on the next two markers of the holder row (see
// kRowMarkerSpacing), along world X.
#pragma once

#include "game/springs/ColorOption.h"

#include "engine/Template.h"

#include <glm/vec3.hpp>
#include <vector>

namespace engine {
class GameObject;
class World;
}

namespace content {

// Distance between neighbouring markers "Pos1".."Pos6" of the holder row that the merge detector is
// sized for.
inline constexpr float kRowMarkerSpacing = 1.2f;
// The merge detector reaches the springs this many markers away on either side, and not one more: farther, a
// spring that landed where its slot stood before the row regrouped would be taken for one of the trio. Locks
// must leave every three neighbouring places of the row within this reach (the level loader checks it).
inline constexpr int kMergeReachMarkers = 3;
inline constexpr int kSkinCount = 9;

struct SpringTemplateOptions {
    int parts { 50 };
    // Where "B" starts relative to "A" along the root's +Z; the spawner then draws it onto its rest point.
    float startSpan { 0.4f };
    // Fold angles of a fresh spring: the half circle from B over the top to A.
    float nearAngle { 360 };
    float farAngle { 0 };
    // The held-spring drag mode (MovingSpringNice.turnon): off in the shipped scenes, where springs move by taps.
    bool heldMode { false };
    // Fraction of the way back covered per frame when a held spring is dropped off the row.
    float heldReturnSpeed { 0.5f };
};

engine::Template makeSpringPartTemplate();
engine::Template makeSpringTemplate(const SpringTemplateOptions& options = {});

struct SpawnerSettings {
    glm::vec3 position { 0 };
    // Yaw in degrees; the spawner's +Z should point at its rest point.
    float yaw { 0 };
    // Where the shown spring's end "B" comes to rest, in world space.
    glm::vec3 restPoint { 0, 0, 2 };
    // In designer order: the first entry is SpringColors1 (and so comes out last).
    std::vector<ColorOption> colors;
};

// A spawner object "SpringSpawner<index>" with SpawnSpring, its release trigger (CheckSpring), the rest
// point "RestPoint" and the marker anchor "Start" as children. Build it while the scene is being built.
engine::GameObject& buildSpawner(engine::World& world, const SpawnerSettings& settings, int index = 1);

// The punch-glove cursor "PunchSkill" under a canvas object, inactive until the punch booster arms it.
engine::GameObject& buildPunchGloveCursor(engine::World& world, engine::GameObject& canvas);

// The next-colour marker (WhatIsNextColor with its image, pinned by SamePosition).
engine::Template makeNextColorMarkerTemplate();
// The colour symbol over a spring (ColorSymbol: a dark round badge with the colour's white shape).
engine::Template makeColorSymbolTemplate();

}
