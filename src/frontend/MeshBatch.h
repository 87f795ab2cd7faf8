// MeshBatch: one procedural mesh on the GPU and this frame's instances of it, drawn in one instanced call.
//
// Instances carry their world matrix, colour and a lit flag. Opaque and blended instances are kept apart so
// that the blended ones can draw after every opaque mesh. The instance buffer grows and is then reused,
// so a steady scene makes no allocations.
#pragma once

#include "engine/MeshGeometry.h"

#include "GlApi.h"
#include <glm/glm.hpp>
#include <vector>

namespace frontend {

struct InstanceData {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 params; // x: 1 lit, 0 unlit
};

class MeshBatch {
public:
    explicit MeshBatch(const engine::Mesh& mesh);
    ~MeshBatch();
    MeshBatch(const MeshBatch&) = delete;
    MeshBatch& operator=(const MeshBatch&) = delete;

    void clear()
    {
        m_opaque.clear();
        m_blended.clear();
    }
    void add(const InstanceData& instance, bool blended) { (blended ? m_blended : m_opaque).push_back(instance); }
    std::size_t instanceCount() const { return m_opaque.size() + m_blended.size(); }
    std::size_t blendedCount() const { return m_blended.size(); }
    // Sends this frame's instances to the GPU (before any draw of this batch).
    void upload();
    // Returns the number of draw calls made (0 or 1).
    int drawOpaque();
    int drawBlended();

private:
    void pointInstances(std::size_t firstInstance);
    int draw(std::size_t first, std::size_t count);

    GLuint m_vao { 0 };
    GLuint m_vertices { 0 };
    GLuint m_indices { 0 };
    GLuint m_instances { 0 };
    GLsizei m_indexCount { 0 };
    std::size_t m_capacity { 0 };
    std::vector<InstanceData> m_opaque;
    std::vector<InstanceData> m_blended;
};

}
