// SceneRenderer: draws the world's mesh renderers and particle bursts through the main camera.
//
// build() walks the active objects once and sorts every drawn renderer into the batch of its mesh (meshes
// with equal geometry share a batch); draw() uploads the batches and issues one instanced call per batch,
// opaque first, then blended ones (alpha below 1, particles) without depth writes. One directional light
// and a sky/ground ambient shade lit materials. Lists and buffers are kept between frames.
#pragma once

#include "MeshBatch.h"
#include "ShaderProgram.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
class World;
struct Mesh;
}

namespace frontend {

class SceneRenderer {
public:
    SceneRenderer();
    // CPU side: fills the instance lists from the world. Returns the number of instances.
    std::size_t build(const engine::World& world, const glm::quat& cameraRotation);
    // GPU side: returns the number of draw calls.
    int draw(const glm::mat4& viewProjection);
    std::size_t batchCount() const { return m_batchList.size(); }

    glm::vec3 lightDirection { 0.35f, 0.9f, -0.55f }; // towards the light

private:
    void collect(engine::GameObject& object);
    MeshBatch& batchFor(const engine::Mesh& mesh);

    ShaderProgram m_program;
    GLint m_viewProjection { -1 };
    GLint m_light { -1 };
    std::unordered_map<std::uint64_t, std::unique_ptr<MeshBatch>> m_batches;
    std::vector<MeshBatch*> m_batchList;
    MeshBatch* m_particles { nullptr };
    const engine::Mesh* m_lastMesh { nullptr };
    MeshBatch* m_lastBatch { nullptr };
    glm::mat4 m_billboard { 1 };
    std::size_t m_instances { 0 };
};

}
