// MeshGeometry: the vertices and triangles of the procedural meshes, for whoever draws them.
//
// Shapes follow Material.h: box and quad 1 x 1 (the quad in the XY plane facing -Z, towards a camera looking
// along +Z), cylinder and sphere of diameter 1 and height 1 along Y, and the ring segment in the XZ plane
// from angle 0 on +X turning towards +Z by arcDegrees, y from -height/2 to +height/2, closed by end caps
// when it is not a full ring. Normals are unit length and point out of the solid. Triangles are indexed.
#pragma once

#include "Material.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

MeshGeometry buildMeshGeometry(const Mesh& mesh);
// Two meshes with equal keys have the same geometry (the renderer shares one vertex buffer between them).
std::uint64_t meshKey(const Mesh& mesh);

}
