// SpringMesh: the body of a spring, a chain of identical parts laid on a circular arc between its ends.
//
// Two fold angles (degrees) wind the chain from each end: `angleOfSpring` ("near") governs the last part at
// the rear end A, `angleOfSpringForOtherSide` ("far") governs part 0 at the front end B. Both 0: every part
// on B; both 360: every part on A; 360/0: a half circle over the top from B to A. The parts are placed late
// in every frame, after the controller has moved the ends and stepped the angles, unless a refusal shake
// holds them. Parts are built once, up front; a shake only runs while the spring lies flat (far = 0).
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Template.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cstdint>
#include <vector>

class SpringMesh final : public engine::Component {
public:
    SpringMesh();

    // One part: its first child is the tap target "spring", whose first child is the inner object
    // "WhichOne" with the skins.
    engine::Setting<engine::Template> springPart;
    engine::Link<engine::GameObject> pointA;
    engine::Link<engine::GameObject> pointB;
    engine::Setting<int> numberOfParts;
    std::vector<engine::Ref<engine::GameObject>> springParts;
    std::vector<engine::Ref<engine::GameObject>> forAnimation;
    engine::Setting<float> angleOfSpring;
    engine::Setting<float> angleOfSpringForOtherSide;

    // The fold: the angles the two ends' parts are laid out with, from the scene's first ones on.
    void setNearAngle(float degrees) { own(angleOfSpring) = degrees; }
    void setFarAngle(float degrees) { own(angleOfSpringForOtherSide) = degrees; }

    static auto links()
    {
        using T = SpringMesh;
        return engine::links(engine::setting("springPart", &T::springPart),
            engine::optional("pointA", &T::pointA),
            engine::optional("pointB", &T::pointB),
            engine::setting("numberOfParts", &T::numberOfParts, 50),
            engine::setting("angleOfSpring", &T::angleOfSpring, 0),
            engine::setting("angleOfSpringForOtherSide", &T::angleOfSpringForOtherSide, 0));
    }

    glm::vec3 rotationEulerAngles { 0 };
    bool onlyPosition { false };
    bool SET { false };
    bool GetBackSprings { false };
    bool tooked { false };
    bool shaking { false };
    bool called { false };

    // The body's set-up: builds the parts once, hides A's mesh and places the parts 0.1 s later. Runs before
    // the first frame and is called by the spawner right after it builds a spring, so taps find parts.
    void SetUp();
    void PositionSpringParts();
    // Moves every tap collider 100 units below its part: out of reach of taps and of every trigger volume.
    void RemoveColliders();
    // The refusal shake (0.5 s, magnitude 0.5, speed 20); ignored while shaking or inactive.
    void CantMove();
    void CantMoveBellow();
    void finish();

    // The geometry, for one part i of n: where it sits and how it turns for ends a, b and the two angles.
    struct Placement {
        glm::vec3 position;
        glm::quat rotation;
    };
    static Placement placePart(const glm::vec3& a, const glm::vec3& b, float nearDegrees, float farDegrees, int index, int count);
    // How strongly part i follows the shake: 1 in the middle of the chain, less towards the ends.
    static float shakeWeight(int index);

    void start() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    // What every part was last placed from and where it was left. Most springs stand still most frames;
    // while the ends, the angles, each part's own pose and the pose of what holds it are as they were, placing
    // again would set every part to the pose it holds, so the frame skips it.
    struct PlacedPart {
        engine::Transform* transform;
        const engine::Transform* parent;
        std::uint64_t parentVersion;
        glm::vec3 localPosition;
        glm::quat localRotation;
    };
    struct PlacedFrom {
        glm::vec3 a { 0 };
        glm::vec3 b { 0 };
        float nearDegrees { 0 };
        float farDegrees { 0 };
        bool onlyPosition { false };
        std::vector<PlacedPart> parts;
    };

    bool standsAsPlaced(const glm::vec3& a, const glm::vec3& b) const;
    void notePlaced(const glm::vec3& a, const glm::vec3& b);
    void buildParts();
    void applyInnerTwist();
    engine::Routine shake(float duration, float magnitude, float speed);

    PlacedFrom m_placed;
    bool m_placedValid { false };
};
