// Material, Mesh: what a renderer draws and in which colour.
//
// Materials are shared by reference: swapping a renderer's material is how the game recolours a spring.
// Meshes are procedural shapes described by a few numbers; the front end makes their vertices.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

struct Material {
    std::string name;
    glm::vec4 color { 1 };
    // Lit materials are shaded by the scene light; unlit ones keep their colour (markers, effects).
    bool lit { true };
    // Highlight strength of the key light, 0 (matte) to 1 (glossy plastic).
    float gloss { 0 };
    // Casters leave a soft contact shadow on receivers beneath them (the board under the springs).
    bool castsShadow { false };
    bool receivesShadow { false };
};
using MaterialRef = std::shared_ptr<Material>;

inline MaterialRef makeMaterial(std::string name, const glm::vec4& color, bool lit = true)
{
    return std::make_shared<Material>(Material { std::move(name), color, lit });
}

enum class MeshShape { Box, Cylinder, Sphere, Quad, RingSegment };

// Unit-sized shapes centred on the origin (box and quad 1 x 1, cylinder and sphere of diameter 1 and
// height 1), except the ring segment: an arc of a flat ring in the XZ plane between innerRadius and
// outerRadius, `height` thick, spanning arcDegrees. A ring with profileSegments above 0 has a rounded
// (elliptic) cross-section of that many steps instead of a flat-sided one: a coil wire rather than a washer.
struct Mesh {
    MeshShape shape { MeshShape::Box };
    float innerRadius { 0.4f };
    float outerRadius { 0.5f };
    float height { 0.1f };
    float arcDegrees { 360 };
    int segments { 24 };
    int profileSegments { 0 };
};
using MeshRef = std::shared_ptr<const Mesh>;

inline MeshRef makeMesh(MeshShape shape)
{
    return std::make_shared<const Mesh>(Mesh { shape });
}
inline MeshRef makeRingSegment(float innerRadius, float outerRadius, float height, float arcDegrees, int segments, int profileSegments = 0)
{
    return std::make_shared<const Mesh>(Mesh { MeshShape::RingSegment, innerRadius, outerRadius, height, arcDegrees, segments, profileSegments });
}

}
