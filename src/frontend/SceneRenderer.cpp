#include "SceneRenderer.h"

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleEffect.h"
#include "engine/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace frontend {

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProjection;
uniform vec3 uLight;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
    if (iParams.x < 0.5) {
        vColor = iColor;
        return;
    }
    // For rotation times scale, the inverse transpose is the matrix divided by the squared axis scales.
    mat3 m = mat3(model);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / max(scale2, vec3(1e-8))));
    float diffuse = max(dot(n, uLight), 0.0);
    float ambient = mix(0.32, 0.5, n.y * 0.5 + 0.5);
    vColor = vec4(iColor.rgb * (ambient + 0.62 * diffuse), iColor.a);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}

SceneRenderer::SceneRenderer()
    : m_program(kVertexShader, kFragmentShader)
{
    m_viewProjection = m_program.uniform("uViewProjection");
    m_light = m_program.uniform("uLight");
    m_particles = &batchFor(engine::Mesh { engine::MeshShape::Quad });
    m_lastMesh = nullptr;
}

MeshBatch& SceneRenderer::batchFor(const engine::Mesh& mesh)
{
    if (&mesh == m_lastMesh)
        return *m_lastBatch;
    std::uint64_t key = engine::meshKey(mesh);
    auto found = m_batches.find(key);
    if (found == m_batches.end()) {
        found = m_batches.emplace(key, std::make_unique<MeshBatch>(mesh)).first;
        m_batchList.push_back(found->second.get());
    }
    m_lastMesh = &mesh;
    m_lastBatch = found->second.get();
    return *m_lastBatch;
}

std::size_t SceneRenderer::build(const engine::World& world, const glm::quat& cameraRotation)
{
    for (MeshBatch* batch : m_batchList)
        batch->clear();
    m_lastMesh = nullptr;
    m_instances = 0;
    m_billboard = glm::mat4_cast(cameraRotation);
    world.visitActive([this](engine::GameObject& object) {
        collect(object);
        return true;
    });
    return m_instances;
}

void SceneRenderer::collect(engine::GameObject& object)
{
    for (const auto& owned : object.components()) {
        engine::Component* component = owned.get();
        if (auto* renderer = dynamic_cast<engine::MeshRenderer*>(component)) {
            if (!renderer->isDrawn())
                continue;
            const engine::Material& material = *renderer->material();
            InstanceData instance { object.transform().localToWorld(), material.color, { material.lit ? 1.0f : 0.0f, 0, 0, 0 } };
            batchFor(*renderer->mesh()).add(instance, material.color.a < 0.999f);
            ++m_instances;
        } else if (auto* effect = dynamic_cast<engine::ParticleEffect*>(component)) {
            if (!effect->isActiveAndEnabled())
                continue;
            glm::mat4 size = glm::scale(glm::mat4(1), glm::vec3(effect->size));
            for (const engine::Particle& p : effect->particles()) {
                glm::mat4 model = glm::translate(glm::mat4(1), p.position) * m_billboard * size;
                glm::vec4 color(glm::vec3(effect->color), effect->alphaOf(p));
                m_particles->add({ model, color, { 0, 0, 0, 0 } }, true);
                ++m_instances;
            }
        }
    }
}

int SceneRenderer::draw(const glm::mat4& viewProjection)
{
    if (!m_program.valid())
        return 0;
    for (MeshBatch* batch : m_batchList)
        batch->upload();
    m_program.use();
    glUniformMatrix4fv(m_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glm::vec3 light = glm::normalize(lightDirection);
    glUniform3f(m_light, light.x, light.y, light.z);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    int calls = 0;
    for (MeshBatch* batch : m_batchList)
        calls += batch->drawOpaque();
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (MeshBatch* batch : m_batchList)
        calls += batch->drawBlended();
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return calls;
}

}
