/*
 * Stretches a volume between two end points and sets the thickness of the spring's parts from
 * their distance. fit does both at once, at awake and again on the first update; later updates
 * poll at an interval and write what has changed. `distance` must be current before placeVolume
 * runs, because it becomes the volume's length.
 */
#include "game/springs/CenterBetweenPoints.h"

#include "game/springs/CheckHeight.h"
#include "game/springs/SpringMesh.h"

#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>

namespace {
constexpr float kVolumeWidth = 0.65f;
constexpr float kVolumeHeight = 15.0f;
}

float CenterBetweenPoints::partThickness(float span)
{
    // A span of 2 gives 2 * 0.1 + 0.8 = 1.0, and a span of 0 gives 0.8.
    return std::max(span * 0.1f + 0.8f, 0.5f);
}

void CenterBetweenPoints::awake()
{
    updateInterval = 0.15f;
    if (!myTransform)
        own(myTransform) = &gameObject();
    if (!checkHeight)
        own(checkHeight) = getComponent<CheckHeight>();
    fit();
}

void CenterBetweenPoints::start()
{
    if (pointA && pointB)
        distance = glm::length(pointA->transform().position() - pointB->transform().position());
    placeVolume();
}

void CenterBetweenPoints::update()
{
    timeSinceLastUpdate += time().deltaTime();
    if (isFirstUpdate) {
        fit();
        isFirstUpdate = false;
        return;
    }
    // The timer isn't reset on this return, so once both ends exist the next frame measures them
    // without a new wait.
    if (timeSinceLastUpdate < updateInterval || !pointA || !pointB)
        return;
    float span = glm::length(pointA->transform().position() - pointB->transform().position());
    if (span != lastDistance) {
        distance = span;
        placeVolume();
        lastDistance = span;
    }
    // With Meniu set, the volume still follows the ends but the parts keep their own scale.
    if (!Meniu) {
        float thickness = partThickness(distance);
        if (thickness != lastXScale) {
            scaleParts(thickness);
            lastXScale = thickness;
        }
    }
    timeSinceLastUpdate = 0;
}

void CenterBetweenPoints::fit()
{
    if (!pointA || !pointB)
        return;
    distance = glm::length(pointA->transform().position() - pointB->transform().position());
    placeVolume();
    if (Meniu)
        return;
    float thickness = partThickness(distance);
    scaleParts(thickness);
    lastXScale = thickness;
}

void CenterBetweenPoints::placeVolume()
{
    if (!myTransform || !pointA || !pointB)
        return;
    engine::Transform& volume = myTransform->transform();
    volume.setPosition((pointA->transform().position() + pointB->transform().position()) * 0.5f);
    // The length goes on local z and the rotation is left alone, so the volume's z axis must
    // already point along the line between the ends.
    volume.setLocalScale({ kVolumeWidth, kVolumeHeight, distance });
}

void CenterBetweenPoints::scaleParts(float thickness)
{
    SpringMesh* mesh = body();
    if (!mesh)
        return;
    for (const auto& part : mesh->springParts) {
        if (!part)
            continue;
        glm::vec3 scale = part->transform().localScale();
        if (scale.y != thickness)
            part->transform().setLocalScale({ scale.x, thickness, scale.z });
    }
}

// Prefers the mesh that CheckHeight holds and otherwise looks for "A/Spring" under the parent.
// Null when neither exists, and scaleParts then does nothing.
SpringMesh* CenterBetweenPoints::body() const
{
    if (checkHeight && checkHeight->springMesh)
        return checkHeight->springMesh.get();
    engine::Transform* parent = transform().parent();
    engine::Transform* found = parent ? parent->find("A/Spring") : nullptr;
    return found ? found->gameObject().getComponent<SpringMesh>() : nullptr;
}
