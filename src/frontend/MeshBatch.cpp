/*
 * Uploads a mesh's vertices and indices once, and keeps a second vertex buffer for the instances
 * that change from frame to frame. Instances gather in two CPU lists and go up into one buffer,
 * opaque first and blended right behind, so each draw covers a range of the same storage. upload()
 * has to come after the last add() and before the draws, because the draws take their ranges from
 * the current list sizes.
 */
#include "MeshBatch.h"

#include <cstdint>

namespace frontend {

namespace {

// Locations 0 and 1 are the mesh's position and normal; an instance's six vec4s take 2 to 7, the
// numbers the scene's vertex shader declares.
constexpr GLuint kFirstInstanceAttribute = 2;

const void* offsetOf(std::size_t bytes)
{
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

}

MeshBatch::MeshBatch(const engine::Mesh& mesh)
{
    engine::MeshGeometry geometry = engine::buildMeshGeometry(mesh);
    m_indexCount = static_cast<GLsizei>(geometry.indices.size());
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(engine::MeshVertex)),
        geometry.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::MeshVertex), offsetOf(offsetof(engine::MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(engine::MeshVertex), offsetOf(offsetof(engine::MeshVertex, normal)));
    glGenBuffers(1, &m_indices);
    // The element buffer binding is stored in the vertex array, so it is made while m_vao is
    // bound; draw() then only has to bind the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint32_t)),
        geometry.indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m_instances);
    glBindBuffer(GL_ARRAY_BUFFER, m_instances);
    // A mat4 takes four attributes, one a column, then come color and params. A divisor of 1 moves
    // them on once per instance instead of once per vertex.
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(kFirstInstanceAttribute + i);
        glVertexAttribDivisor(kFirstInstanceAttribute + i, 1);
    }
    pointInstances(0);
    glBindVertexArray(0);
}

MeshBatch::~MeshBatch()
{
    glDeleteBuffers(1, &m_instances);
    glDeleteBuffers(1, &m_indices);
    glDeleteBuffers(1, &m_vertices);
    glDeleteVertexArrays(1, &m_vao);
}

// Writes into the vertex array that is bound, so the caller must have bound m_vao first.
void MeshBatch::pointInstances(std::size_t firstInstance)
{
    // GL 3.3 has no base instance, so the blended range is reached by moving the attribute offsets.
    glBindBuffer(GL_ARRAY_BUFFER, m_instances);
    // With 96 bytes an instance, instance 10 starts at byte 960 and its colour (i = 4) at 1024.
    std::size_t base = firstInstance * sizeof(InstanceData);
    for (GLuint i = 0; i < 6; ++i)
        glVertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), offsetOf(base + i * sizeof(glm::vec4)));
}

void MeshBatch::upload()
{
    std::size_t count = instanceCount();
    if (count == 0)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, m_instances);
    // New storage only when it must grow: orphaning it every frame had llvmpipe hold on to tens of megabytes
    // of old copies, where writing into the same storage costs no measurable wait.
    if (count > m_capacity) {
        // Half as much again as needed: 100 instances reserve room for 150, so later frames up to
        // that size only rewrite the storage.
        m_capacity = count + count / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity * sizeof(InstanceData)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_opaque.size() * sizeof(InstanceData)), m_opaque.data());
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(m_opaque.size() * sizeof(InstanceData)),
        static_cast<GLsizeiptr>(m_blended.size() * sizeof(InstanceData)), m_blended.data());
}

int MeshBatch::draw(std::size_t first, std::size_t count)
{
    if (count == 0 || m_indexCount == 0)
        return 0;
    glBindVertexArray(m_vao);
    pointInstances(first);
    glDrawElementsInstanced(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    return 1;
}

int MeshBatch::drawOpaque()
{
    return draw(0, m_opaque.size());
}

int MeshBatch::drawBlended()
{
    return draw(m_opaque.size(), m_blended.size());
}

}
