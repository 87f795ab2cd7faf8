// SceneRenderer: draws the world's mesh renderers and particle bursts through the main camera.
//
// build() walks the active objects once and sorts every drawn renderer into the batch of its mesh (meshes
// with equal geometry share a batch); draw() uploads the batches and issues one instanced call per batch,
// opaque first, then blended ones (alpha below 1, particles) without depth writes. Lit materials get a
// warm key light with a highlight by their gloss, a sky/ground ambient, and the contact shadows of the
// casters on the receivers (ShadowMask); light is summed in linear space and written as sRGB. Lists and
// buffers are kept between frames.
#pragma once

#include "MeshBatch.h"
#include "ShaderProgram.h"
#include "ShadowMask.h"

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
    std::size_t build(const engine::World& world, const glm::quat& cameraRotation, const glm::vec3& cameraPosition);
    // GPU side, before the frame's framebuffer is bound: the shadow mask. Leaves no framebuffer bound.
    void drawShadows();
    // GPU side: returns the number of draw calls.
    int draw(const glm::mat4& viewProjection);
    std::size_t batchCount() const { return m_batchList.size(); }
    std::size_t shadowCasters() const { return m_shadows.casterCount(); }

    glm::vec3 lightDirection { -0.3f, 0.85f, -0.45f }; // towards the light
    // Colours of the light in sRGB as a designer picks them; the key's brightness rides on top.
    glm::vec3 keyColor { 1.0f, 0.96f, 0.9f };
    float keyIntensity { 0.8f };
    glm::vec3 skyColor { 0.62f, 0.66f, 0.78f };
    glm::vec3 groundColor { 0.42f, 0.38f, 0.4f };

private:
    void collect(engine::GameObject& object);
    MeshBatch& batchFor(const engine::Mesh& mesh);

    ShaderProgram m_program;
    ShadowMask m_shadows;
    GLint m_viewProjection { -1 };
    GLint m_light { -1 };
    GLint m_eye { -1 };
    GLint m_keyColor { -1 };
    GLint m_skyColor { -1 };
    GLint m_groundColor { -1 };
    GLint m_shadowRegion { -1 };
    GLint m_shadowOn { -1 };
    GLint m_shadowSampler { -1 };
    glm::vec3 m_eyePosition { 0 };
    std::unordered_map<std::uint64_t, std::unique_ptr<MeshBatch>> m_batches;
    std::vector<MeshBatch*> m_batchList;
    MeshBatch* m_particles { nullptr };
    const engine::Mesh* m_lastMesh { nullptr };
    MeshBatch* m_lastBatch { nullptr };
    glm::mat4 m_billboard { 1 };
    std::size_t m_instances { 0 };
};

}
