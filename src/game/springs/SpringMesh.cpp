/*
 * Builds a chain of parts from a template and, late in each frame, lays them on an arc between
 * `pointA` and `pointB`. Other code moves the ends and sets the two angles; lateUpdate() then
 * hands the current values through PositionSpringParts() to placePart(). A snapshot of those
 * inputs and the resulting poses lets an unchanged frame skip the work. The shake routine writes
 * the same part positions, so the `shaking` flag keeps lateUpdate() off them until it ends.
 */
#include "game/springs/SpringMesh.h"

#include "game/springs/WhichOne.h"

#include "engine/Collider.h"
#include "engine/MathUtil.h"
#include "engine/MeshRenderer.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kShakeDuration = 0.5f;
constexpr float kShakeMagnitude = 0.5f;
constexpr float kShakeSpeed = 20.0f;
// Below this an axis is no direction at all, and every part sits on the midpoint.
constexpr float kAxisEpsilon = 1e-5f;

// Part 0 gets 0 and the last part 1; in a chain of 50, part 24 gets 24/49, about 0.49. A single
// part gets 0, which avoids dividing by zero and leaves it to the far angle alone.
float chainWeight(int index, int count)
{
    if (count <= 1)
        return 0.0f;
    return std::clamp(static_cast<float>(index) / static_cast<float>(count - 1), 0.0f, 1.0f);
}

}

SpringMesh::SpringMesh()
{
    // SetUp() schedules the placing by this string, so the name here and the one given to invoke()
    // must change together.
    expose("PositionSpringParts", &SpringMesh::PositionSpringParts);
    expose("finish", &SpringMesh::finish);
}

void SpringMesh::start()
{
    SetUp();
}

void SpringMesh::SetUp()
{
    if (!called) {
        buildParts();
        if (pointA) {
            if (auto* renderer = pointA->getComponent<engine::MeshRenderer>())
                renderer->setVisible(false);
        }
        // Set even when there was no template to build from, so a later call only schedules
        // another placing.
        called = true;
    }
    invoke("PositionSpringParts", 0.1f);
}

void SpringMesh::buildParts()
{
    if (!springPart)
        return;
    for (int i = 0; i < numberOfParts; ++i) {
        engine::GameObject& part = world().instantiate(springPart, &transform());
        springParts.emplace_back(part);
        engine::Transform* tapTarget = part.transform().child(0);
        engine::Transform* inner = tapTarget ? tapTarget->child(0) : nullptr;
        // A missing inner object still gets a null entry, so forAnimation[k] stays matched to
        // springParts[k].
        forAnimation.emplace_back(inner ? &inner->gameObject() : nullptr);
    }
    // The sample part placed in the template must not show a skin of its own.
    if (engine::Transform* parent = transform().parent()) {
        if (engine::Transform* sample = parent->find("springPart/spring/WhichOne")) {
            if (auto* selector = sample->gameObject().getComponent<WhichOne>())
                selector->DisableMain();
        }
    }
}

SpringMesh::Placement SpringMesh::placePart(const glm::vec3& a, const glm::vec3& b, float nearDegrees, float farDegrees, int index, int count)
{
    glm::vec3 span = b - a;
    glm::vec3 middle = (a + b) * 0.5f;
    glm::vec3 axis = glm::cross(span, glm::vec3(0, 1, 0));
    float length = glm::length(axis);
    float w = chainWeight(index, count);
    // The blended angle is halved because the part turns about the midpoint of the ends: 0 leaves
    // it on b, and 360 becomes a half turn that lands it on a. With near 360 and far 0, part 24 of
    // 50 turns about 88 degrees and sits near the top of the arc.
    float theta = (w * nearDegrees + (1.0f - w) * farDegrees) * 0.5f;
    glm::quat rotation(1, 0, 0, 0);
    // The axis vanishes when the ends coincide or stand one above the other. Dividing by its
    // length would then spoil the rotation, so it stays identity and the position works out to b.
    if (length > kAxisEpsilon)
        rotation = glm::angleAxis(glm::radians(theta), axis / length);
    return { middle + rotation * (span * 0.5f), rotation };
}

// The bands are fixed part indices and do not scale with the length of the chain.
float SpringMesh::shakeWeight(int index)
{
    if (index >= 10 && index <= 19)
        return 1.0f;
    if ((index >= 5 && index <= 9) || (index >= 20 && index <= 24))
        return 0.6f;
    return 0.3f;
}

void SpringMesh::PositionSpringParts()
{
    if (!pointA || !pointB)
        return;
    glm::vec3 a = pointA->transform().position();
    glm::vec3 b = pointB->transform().position();
    if (standsAsPlaced(a, b))
        return;
    int count = static_cast<int>(springParts.size());
    for (int i = 0; i < count; ++i) {
        engine::GameObject* part = springParts[static_cast<std::size_t>(i)].get();
        // A missing part is skipped but still counts in `i` and `count`, so the others keep their
        // places on the arc.
        if (!part)
            continue;
        Placement placement = placePart(a, b, angleOfSpring, angleOfSpringForOtherSide, i, count);
        if (onlyPosition)
            part->transform().setPosition(placement.position);
        else
            part->transform().setPositionAndRotation(placement.position, placement.rotation);
    }
    notePlaced(a, b);
}

// Comparisons are exact, so the smallest change places the parts again. The stored parent is
// dereferenced only after it has matched the part's current parent, so a stale pointer is never
// followed. Part rotation is ignored under `onlyPosition`, since placing does not write it then.
bool SpringMesh::standsAsPlaced(const glm::vec3& a, const glm::vec3& b) const
{
    const PlacedFrom& placed = m_placed;
    if (!m_placedValid || placed.a != a || placed.b != b || placed.nearDegrees != angleOfSpring
        || placed.farDegrees != angleOfSpringForOtherSide || placed.onlyPosition != onlyPosition
        || placed.parts.size() != springParts.size())
        return false;
    for (std::size_t i = 0; i < springParts.size(); ++i) {
        const PlacedPart& was = placed.parts[i];
        engine::GameObject* part = springParts[i].get();
        engine::Transform* transform = part ? &part->transform() : nullptr;
        if (transform != was.transform)
            return false;
        if (!transform)
            continue;
        // The holder was clean when noted, so any change at or above it since has moved its version on.
        if (transform->parent() != was.parent || (was.parent && was.parent->version() != was.parentVersion)
            || transform->localPosition() != was.localPosition || (!onlyPosition && transform->localRotation() != was.localRotation))
            return false;
    }
    return true;
}

// Must run after the parts are set, because it records the poses they were left in.
void SpringMesh::notePlaced(const glm::vec3& a, const glm::vec3& b)
{
    m_placed.a = a;
    m_placed.b = b;
    m_placed.nearDegrees = angleOfSpring;
    m_placed.farDegrees = angleOfSpringForOtherSide;
    m_placed.onlyPosition = onlyPosition;
    m_placed.parts.clear();
    for (const auto& ref : springParts) {
        engine::GameObject* part = ref.get();
        PlacedPart noted { nullptr, nullptr, 0, glm::vec3(0), glm::quat(1, 0, 0, 0) };
        if (part) {
            engine::Transform& transform = part->transform();
            noted.transform = &transform;
            noted.parent = transform.parent();
            if (noted.parent) {
                noted.parent->localToWorld(); // clean, so the next change at or above it counts
                noted.parentVersion = noted.parent->version();
            }
            noted.localPosition = transform.localPosition();
            noted.localRotation = transform.localRotation();
        }
        m_placed.parts.push_back(noted);
    }
    m_placedValid = true;
}

void SpringMesh::RemoveColliders()
{
    for (const auto& part : springParts) {
        if (!part)
            continue;
        engine::Transform* tapTarget = part->transform().find("spring");
        if (!tapTarget)
            continue;
        if (auto* collider = tapTarget->gameObject().getComponent<engine::BoxCollider>())
            collider->setCenter({ 0, -100, 0 });
    }
}

void SpringMesh::CantMove()
{
    if (shaking || !gameObject().activeInHierarchy())
        return;
    startRoutine(shake(kShakeDuration, kShakeMagnitude, kShakeSpeed));
}

void SpringMesh::CantMoveBellow()
{
    CantMove();
}

void SpringMesh::finish()
{
    GetBackSprings = true;
}

void SpringMesh::lateUpdate()
{
    if (onlyPosition)
        applyInnerTwist();
    // The comparison is exact: the far angle has to land on 360 itself, and 359.99 does not count.
    if (GetBackSprings)
        tooked = angleOfSpringForOtherSide == 360.0f;
    // This comes before the placing, so the parts gather on B in the same frame.
    if (SET && pointA && pointB)
        pointA->transform().setPosition(pointB->transform().position());
    if (!shaking && !springParts.empty())
        PositionSpringParts();
}

void SpringMesh::onDisable()
{
    // Deactivation stops the shake routine before it can clear its flag; a body left "shaking" would
    // ignore taps and stop placing its parts for good.
    if (!gameObject().activeInHierarchy())
        shaking = false;
}

void SpringMesh::applyInnerTwist()
{
    std::size_t count = forAnimation.size();
    for (std::size_t k = 0; k < count; ++k) {
        engine::GameObject* inner = forAnimation[k].get();
        if (!inner)
            continue;
        // The twist fades along the chain, from full on part 0 to a tenth on the last: 90 degrees
        // becomes 9.
        float share = count > 1 ? static_cast<float>(count - 1 - k) / static_cast<float>(count - 1) : 1.0f;
        float factor = 0.1f + 0.9f * share;
        inner->transform().setLocalRotation(engine::eulerDegrees(rotationEulerAngles * factor));
    }
}

engine::Routine SpringMesh::shake(float duration, float magnitude, float speed)
{
    // Only a spring lying flat on the field shakes; one that is folded or flying does not.
    if (angleOfSpringForOtherSide != 0.0f)
        co_return;
    // World positions are recorded by index, with a filler for missing parts. Each frame offsets
    // from these, not from the current position, so the shake cannot drift.
    std::vector<glm::vec3> recorded;
    recorded.reserve(springParts.size());
    for (const auto& part : springParts)
        recorded.push_back(part ? part->transform().position() : glm::vec3(0));

    float elapsed = 0;
    while (elapsed < duration) {
        shaking = true;
        float wave = std::sin(speed * static_cast<float>(time().time()));
        float fade = 1.0f - elapsed / duration;
        for (std::size_t i = 0; i < springParts.size(); ++i) {
            if (engine::GameObject* part = springParts[i].get()) {
                // Magnitude enters twice, so at 0.5 the largest offset is 0.25 for a part of
                // weight 1 and 0.075 for weight 0.3, shrinking to nothing as `fade` runs out.
                float offset = fade * magnitude * wave * magnitude * shakeWeight(static_cast<int>(i));
                part->transform().setPosition(recorded[i] + glm::vec3(offset, 0, 0));
            }
        }
        elapsed += time().deltaTime();
        co_await engine::WaitFrame {};
    }
    // No wait separates clearing the flag from restoring the positions, so lateUpdate() resumes
    // with the parts back where they stood.
    shaking = false;
    for (std::size_t i = 0; i < springParts.size(); ++i) {
        if (engine::GameObject* part = springParts[i].get())
            part->transform().setPosition(recorded[i]);
    }
}
