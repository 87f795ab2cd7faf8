/*
 * Puts together the spring, its spawner, the glove cursor and two small UI markers out of
 * components, and links them to one another. The springs and markers are templates, a name with a
 * function that fills in a root object, so nothing of them exists until a template is run.
 * buildSpawner gives its SpawnSpring the spring template, and buildSpring in turn passes on the
 * templates for the chain's parts, the merge effect and the colour symbol. Objects are created
 * first and linked once both sides exist.
 */
#include "SpringTemplate.h"

#include "MergeEffect.h"
#include "Theme.h"

#include "game/springs/CheckHeight.h"
#include "game/springs/CheckSpring.h"
#include "game/springs/CenterBetweenPoints.h"
#include "game/row/DetectWhatIsThat.h"
#include "game/springs/SamePosition.h"
#include "game/springs/SpawnSpring.h"
#include "game/springs/ColorSymbol.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringController.h"
#include "game/springs/SpringMesh.h"
#include "game/springs/TapThis.h"
#include "game/springs/MovingSpringNice.h"
#include "game/springs/WhatIsNextColor.h"
#include "game/springs/WhichOne.h"
#include "game/level/onmouseclick.h"

#include "engine/Animation.h"
#include "engine/Collider.h"
#include "engine/MathUtil.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace content {

namespace {

constexpr float kEndSize = 0.6f;

// Each of the eight colours has a link of its own, so a colour added to ColorOption needs a member
// in SpringColor and a line here.
void setSpringMaterials(SpringColor& color)
{
    engine::set(color, &SpringColor::Green, springMaterial(ColorOption::Green));
    engine::set(color, &SpringColor::Blue, springMaterial(ColorOption::Blue));
    engine::set(color, &SpringColor::DarkBlue, springMaterial(ColorOption::DarkBlue));
    engine::set(color, &SpringColor::Purple, springMaterial(ColorOption::Purple));
    engine::set(color, &SpringColor::Orange, springMaterial(ColorOption::Orange));
    engine::set(color, &SpringColor::Red, springMaterial(ColorOption::Red));
    engine::set(color, &SpringColor::Yellow, springMaterial(ColorOption::Yellow));
    engine::set(color, &SpringColor::Pink, springMaterial(ColorOption::Pink));
}

engine::GameObject& buildEnd(engine::GameObject& root, const char* name, const glm::vec3& local)
{
    auto& end = root.world().createObject(name, root);
    end.transform().setLocalPosition(local);
    end.addComponent<engine::MeshRenderer>(engine::makeMesh(engine::MeshShape::Sphere), neutralMaterial());
    end.transform().setLocalScale(glm::vec3(1));
    return end;
}

// The root holds three children: end A, which carries the chain's body, end B, which carries the
// collider, colour and detector, and the height column. What hangs under an end moves with it,
// while the column belongs to neither and is fitted between them.
void buildSpring(engine::GameObject& root, const SpringTemplateOptions& options)
{
    engine::World& world = root.world();
    auto& controller = root.addComponent<SpringController>();

    auto& a = buildEnd(root, "A", glm::vec3(0));
    auto& bodyObject = world.createObject("Spring", a);
    auto& body = bodyObject.addComponent<SpringMesh>();

    auto& b = buildEnd(root, "B", glm::vec3(0, 0, options.startSpan));
    // The tag is on end B, not on the root, so a search by tag finds the object that has the
    // collider and the SpringColor.
    b.setTag("Spring");
    auto& endCollider = b.addComponent<engine::BoxCollider>();
    endCollider.setSize(glm::vec3(kEndSize));
    // Switched on by the spawner 0.5 s after the spring is shown.
    endCollider.setEnabled(false);
    auto& color = b.addComponent<SpringColor>();
    setSpringMaterials(color);
    engine::set(color, &SpringColor::symbolTemplate, makeColorSymbolTemplate());
    auto& held = b.addComponent<MovingSpringNice>();
    engine::set(held, &MovingSpringNice::turnon, options.heldMode);
    engine::set(held, &MovingSpringNice::speed, options.heldReturnSpeed);

    auto& detection = world.createObject("Detection", b);
    detection.setLayer(engine::Layers::IgnoreRaycast);
    auto& detector = detection.addComponent<DetectWhatIsThat>();
    engine::set(detector, &DetectWhatIsThat::springController, controller);
    engine::set(detector, &DetectWhatIsThat::mergeEffect, makeMergeEffectTemplate());
    // The box is centred on B, so it reaches kMergeReachMarkers and a quarter spacings to each
    // side: with a value of 2 it would be 4.5 spacings wide and reach 2.25 each way.
    auto& reach = detection.addComponent<engine::BoxCollider>();
    reach.setTrigger(true);
    // Reaches the end colliders kMergeReachMarkers markers away on either side but not one more: a lock takes
    // a marker out of the row, so the three springs of a group may stand that far apart.
    reach.setSize({ (2.0f * static_cast<float>(kMergeReachMarkers) + 0.5f) * kRowMarkerSpacing, 1.0f, 1.0f });
    // The detector starts switched off; the controller gets this object as its Detector link
    // below.
    detection.setActive(false);

    auto& column = world.createObject("CheckingHeight", root);
    column.setLayer(engine::Layers::IgnoreRaycast);
    auto& volume = column.addComponent<engine::BoxCollider>();
    volume.setTrigger(true);
    auto& checkHeight = column.addComponent<CheckHeight>();
    engine::set(checkHeight, &CheckHeight::springMesh, body);
    // The fitter receives both ends and, as myTransform, the column it sits on, so the transform
    // it works on is the one that carries the trigger volume.
    auto& fitter = column.addComponent<CenterBetweenPoints>();
    engine::set(fitter, &CenterBetweenPoints::pointA, a);
    engine::set(fitter, &CenterBetweenPoints::pointB, b);
    engine::set(fitter, &CenterBetweenPoints::myTransform, column);
    engine::set(fitter, &CenterBetweenPoints::checkHeight, checkHeight);

    // The body was created before B, so its links wait until here, where both ends exist.
    engine::set(body, &SpringMesh::springPart, makeSpringPartTemplate());
    engine::set(body, &SpringMesh::pointA, a);
    engine::set(body, &SpringMesh::pointB, b);
    engine::set(body, &SpringMesh::numberOfParts, options.parts);
    engine::set(body, &SpringMesh::angleOfSpring, options.nearAngle);
    engine::set(body, &SpringMesh::angleOfSpringForOtherSide, options.farAngle);
    engine::set(color, &SpringColor::springMesh, body);

    engine::set(controller, &SpringController::springmesh, body);
    engine::set(controller, &SpringController::trasformB, b);
    engine::set(controller, &SpringController::springColor, color);
    engine::set(controller, &SpringController::Detector, detection);
}

}

engine::Template makeSpringTemplate(const SpringTemplateOptions& options)
{
    // The options are captured by copy because the template can run long after this call, when a
    // reference to the caller's options might no longer be valid.
    return { "Spring", [options](engine::GameObject& root) { buildSpring(root, options); } };
}

engine::GameObject& buildSpawner(engine::World& world, const SpawnerSettings& settings, int index)
{
    auto& spawnerObject = world.createObject("SpringSpawner" + std::to_string(index));
    // Position and yaw come first: the rest point is placed in world space under this object, and
    // the trigger below is measured in its local space. Turning the spawner later would carry both
    // along.
    spawnerObject.transform().setPosition(settings.position);
    spawnerObject.transform().setRotation(engine::eulerDegrees(0, settings.yaw, 0));

    auto& rest = world.createObject("RestPoint", spawnerObject);
    rest.transform().setPosition(settings.restPoint);
    auto& anchor = world.createObject("Start", spawnerObject);
    anchor.transform().setLocalPosition({ 0, 1.5f, 0 });

    auto& spawner = spawnerObject.addComponent<SpawnSpring>();
    engine::set(spawner, &SpawnSpring::Spring, makeSpringTemplate());
    engine::set(spawner, &SpawnSpring::MySpringPointB, rest);
    engine::set(spawner, &SpawnSpring::UInextColor, makeNextColorMarkerTemplate());
    spawner.setColors(settings.colors);

    // The release trigger covers the spot where the shown spring lies, between the spawner and its rest
    // point, so the next spring comes out once every part of the shown one has left it.
    auto& spot = world.createObject("SpawnPoint", spawnerObject);
    spot.setLayer(engine::Layers::IgnoreRaycast);
    // With the spawner at the origin, no yaw and a rest point at (0, 0, 4), the trigger is centred
    // at (0, 0, 2) and is 5.2 long, 0.6 past each end. Its length runs along the spawner's local
    // z, so the yaw has to line that axis up with the rest point.
    glm::vec3 local = spawnerObject.transform().inverseTransformPoint(settings.restPoint);
    spot.transform().setLocalPosition(local * 0.5f);
    auto& trigger = spot.addComponent<engine::BoxCollider>();
    trigger.setTrigger(true);
    trigger.setSize({ 1.2f, 2.0f, glm::length(local) + 1.2f });
    auto& release = spot.addComponent<CheckSpring>();
    engine::set(release, &CheckSpring::spawnSpring, spawner);
    return spawnerObject;
}

engine::GameObject& buildPunchGloveCursor(engine::World& world, engine::GameObject& canvas)
{
    auto& cursor = world.createObject("PunchSkill", canvas);
    auto& rect = cursor.addComponent<engine::UiRect>();
    rect.size = { 220, 220 };
    auto& image = cursor.addComponent<engine::UiImage>();
    image.shape = engine::UiShape::Sprite;
    image.sprite = "glove";
    // The cursor rides over the board; presses must still reach the springs under it.
    image.raycastTarget = false;
    auto& hit = cursor.addComponent<engine::Animation>();
    // The empty path means the cursor itself. It shrinks to three quarters in 0.08 s and is back
    // at full size by 0.2 s, so a repeated hit starts from the same scale.
    hit.addClip({ "Hit",
        { { "", engine::AnimatedProperty::Scale, { { 0.0f, { 1, 1, 1, 0 } }, { 0.08f, { 0.75f, 0.75f, 1, 0 } }, { 0.2f, { 1, 1, 1, 0 } } } } } });
    auto& glove = cursor.addComponent<onmouseclick>();
    engine::set(glove, &onmouseclick::animation, hit);
    cursor.setActive(false);
    return cursor;
}

engine::Template makeNextColorMarkerTemplate()
{
    return { "NextColor", [](engine::GameObject& root) {
                auto& rect = root.addComponent<engine::UiRect>();
                rect.size = { 70, 70 };
                // No colour is chosen here: the image is linked to WhatIsNextColor. Like the
                // cursor, it lets presses through.
                auto& image = root.addComponent<engine::UiImage>();
                image.shape = engine::UiShape::Circle;
                image.raycastTarget = false;
                auto& marker = root.addComponent<WhatIsNextColor>();
                engine::set(marker, &WhatIsNextColor::image, image);
                root.addComponent<SamePosition>();
            } };
}

engine::Template makeColorSymbolTemplate()
{
    return { "ColorSymbol", [](engine::GameObject& root) {
                auto& rect = root.addComponent<engine::UiRect>();
                rect.size = { 60, 60 };
                auto& badge = root.addComponent<engine::UiImage>();
                badge.shape = engine::UiShape::Circle;
                badge.color = { 0.06f, 0.06f, 0.14f, 0.78f };
                badge.raycastTarget = false;
                // The glyph is a child of the badge, so it is drawn over the dark disc and moves
                // with it. At 36 in a disc of 60 it leaves a margin of 12 on each side. Both
                // images are linked to ColorSymbol, and neither takes presses.
                auto& glyphObject = root.world().createObject("Glyph", root);
                glyphObject.addComponent<engine::UiRect>().size = { 36, 36 };
                auto& glyph = glyphObject.addComponent<engine::UiImage>();
                glyph.color = { 1, 1, 1, 1 };
                glyph.raycastTarget = false;
                auto& symbol = root.addComponent<ColorSymbol>();
                engine::set(symbol, &ColorSymbol::badge, badge);
                engine::set(symbol, &ColorSymbol::glyph, glyph);
            } };
}

}
