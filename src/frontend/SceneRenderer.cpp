/*
 * Draws the world's meshes and particles with one instanced batch for each distinct mesh key.
 * build() walks the active objects and sorts them into batches, shadow casters and receivers;
 * drawShadows() follows, and draw() uploads the batches and draws all opaque instances before the
 * blended ones. The order matters, since draw() uses the eye position, instances and shadow region
 * that the earlier calls leave in members. Batches are emptied each frame but never removed, so
 * their GPU buffers are reused.
 */
#include "SceneRenderer.h"

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleEffect.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace frontend {

namespace {

// The normal's division undoes the scale twice, once for the matrix and once for the inverse: with
// x scaled by 2 the squared scale is 4, so a normal of 1 along x becomes 2 * 1 / 4 = 0.5. The
// lower bound avoids dividing by zero when an axis is scaled flat.
const char* kVertexShader = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
// Per instance, so flat: nothing to interpolate, and the colour is made linear once a vertex, not a fragment.
flat out vec4 vColor;
flat out vec3 vBase;
flat out vec4 vParams;
vec3 toLinear(vec3 c) { return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c)); }
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vWorld = world.xyz;
    // For rotation times scale, the inverse transpose is the matrix divided by the squared axis scales.
    mat3 m = mat3(model);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(scale2, vec3(1e-8)));
    vColor = iColor;
    vBase = toLinear(iColor.rgb);
    vParams = iParams;
}
)";

// Light is added in linear space and the result written as sRGB, so a lit colour keeps its hue and a
// half-lit face is really half as bright. Unlit colours (markers, particles) pass through as authored.
const char* kFragmentShader = R"(in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec3 vBase;
flat in vec4 vParams;
uniform vec3 uLight;
uniform vec3 uEye;
uniform vec3 uKeyColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform sampler2D uShadow;
uniform vec4 uShadowRegion;
uniform float uShadowOn;
out vec4 fragColor;
vec3 toSrgb(vec3 c) { return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c)); }
void main() {
    if (vParams.x < 0.5) {
        fragColor = vColor;
        return;
    }
    vec3 base = vBase;
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uEye - vWorld);
    // Open meshes are seen from both sides: light the side that faces the eye.
    if (dot(n, v) < 0.0) n = -n;
    float shadow = 0.0;
    if (vParams.y > 0.5 && uShadowOn > 0.5)
        shadow = texture(uShadow, (vWorld.xz - uShadowRegion.xy) * uShadowRegion.zw).r;
    float wrap = max((dot(n, uLight) + 0.25) / 1.25, 0.0);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) * (1.0 - 0.55 * shadow);
    vec3 direct = uKeyColor * wrap * (1.0 - 0.85 * shadow);
    vec3 h = normalize(uLight + v);
    float gloss = vParams.z;
    float highlight = gloss * pow(max(dot(n, h), 0.0), mix(16.0, 64.0, gloss)) * (1.0 - shadow);
    float rim = gloss * 0.12 * pow(1.0 - max(dot(n, v), 0.0), 3.0);
    vec3 lit = base * (ambient + direct) + uKeyColor * highlight * 0.6 + vec3(rim);
    // A soft shoulder instead of a hard clip keeps bright highlights from flattening to white.
    lit = lit / (1.0 + max(lit - 0.8, 0.0));
    fragColor = vec4(toSrgb(clamp(lit, 0.0, 1.0)), vColor.a);
}
)";

}

SceneRenderer::SceneRenderer()
    : m_program(kVertexShader, kFragmentShader)
{
    m_viewProjection = m_program.uniform("uViewProjection");
    m_light = m_program.uniform("uLight");
    m_eye = m_program.uniform("uEye");
    m_keyColor = m_program.uniform("uKeyColor");
    m_skyColor = m_program.uniform("uSkyColor");
    m_groundColor = m_program.uniform("uGroundColor");
    m_shadowRegion = m_program.uniform("uShadowRegion");
    m_shadowOn = m_program.uniform("uShadowOn");
    m_shadowSampler = m_program.uniform("uShadow");
    m_particles = &batchFor(engine::Mesh { engine::MeshShape::Quad });
    // The quad above is a temporary whose address batchFor() has just remembered. Forgetting it
    // keeps a later mesh at the same address from being given the particles' batch.
    m_lastMesh = nullptr;
}

namespace {

// Half the widest horizontal extent of a mesh placed by `model`: the radius of the shadow it casts.
float footprintRadius(const engine::Mesh& mesh, const glm::mat4& model)
{
    // A ring reaches as far as its larger radius; the other shapes count as half a unit. A ring of
    // radius 0.6 scaled by 2 gives 1.2.
    float local = mesh.shape == engine::MeshShape::RingSegment ? std::max(mesh.innerRadius, mesh.outerRadius) : 0.5f;
    // Each column is an axis of the model in world space. Leaving out y means that an upright axis
    // such as (0, 5, 0) adds no width.
    float x = glm::length(glm::vec2(model[0].x, model[0].z));
    float y = glm::length(glm::vec2(model[1].x, model[1].z));
    float z = glm::length(glm::vec2(model[2].x, model[2].z));
    return local * std::max({ x, y, z });
}

}

MeshBatch& SceneRenderer::batchFor(const engine::Mesh& mesh)
{
    // Neighbouring objects often share a mesh, and this skips the key and the lookup for them. It
    // compares addresses only, so build() resets it each frame in case a mesh has been changed or
    // replaced in between.
    if (&mesh == m_lastMesh)
        return *m_lastBatch;
    std::uint64_t key = engine::meshKey(mesh);
    auto found = m_batches.find(key);
    if (found == m_batches.end()) {
        found = m_batches.emplace(key, std::make_unique<MeshBatch>(mesh)).first;
        // Plain pointers for quick iteration; m_batches owns the batches, and they stay put when
        // the map grows.
        m_batchList.push_back(found->second.get());
    }
    m_lastMesh = &mesh;
    m_lastBatch = found->second.get();
    return *m_lastBatch;
}

std::size_t SceneRenderer::build(const engine::World& world, const glm::quat& cameraRotation, const glm::vec3& cameraPosition)
{
    for (MeshBatch* batch : m_batchList)
        batch->clear();
    m_shadows.clear();
    m_eyePosition = cameraPosition;
    m_lastMesh = nullptr;
    m_instances = 0;
    // The camera's rotation as a matrix turns every particle quad to face the same way as the
    // view.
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
        if (auto* renderer = engine::componentAs<engine::MeshRenderer>(component)) {
            // Comes before the material and mesh are dereferenced, so isDrawn() has to be false
            // when either is missing.
            if (!renderer->isDrawn())
                continue;
            const engine::Material& material = *renderer->material();
            const engine::Mesh& mesh = *renderer->mesh();
            const glm::mat4& model = object.transform().localToWorld();
            // The shader reads params as x lit, y receives shadows, z gloss; w is unused.
            InstanceData instance { model, material.color,
                { material.lit ? 1.0f : 0.0f, material.receivesShadow ? 1.0f : 0.0f, material.gloss, 0 } };
            // Full alpha goes to the opaque list and 0.5 to the blended one; the small margin
            // keeps rounding from making a solid colour blended.
            batchFor(mesh).add(instance, material.color.a < 0.999f);
            ++m_instances;
            if (material.receivesShadow)
                m_shadows.addReceiver(model);
            if (material.castsShadow)
                m_shadows.addCaster(glm::vec3(model[3]), footprintRadius(mesh, model));
        } else if (auto* effect = engine::componentAs<engine::ParticleEffect>(component)) {
            if (!effect->isActiveAndEnabled())
                continue;
            glm::mat4 size = glm::scale(glm::mat4(1), glm::vec3(effect->size));
            for (const engine::Particle& p : effect->particles()) {
                // Applied from right to left: the quad is scaled, turned towards the camera, then
                // moved to the particle's position.
                glm::mat4 model = glm::translate(glm::mat4(1), p.position) * m_billboard * size;
                glm::vec4 color = effect->colorOf(p);
                // Zero params mean unlit, so the colour reaches the screen without shading.
                m_particles->add({ model, color, { 0, 0, 0, 0 } }, true);
                ++m_instances;
            }
        }
    }
}

void SceneRenderer::drawShadows()
{
    m_shadows.draw(glm::normalize(lightDirection));
}

namespace {

// Decodes sRGB as the vertex shader does for instance colours, because light is added in linear
// space: 0.5 becomes about 0.214.
glm::vec3 linear(glm::vec3 srgb)
{
    auto one = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return { one(srgb.r), one(srgb.g), one(srgb.b) };
}

void setColor(GLint uniform, glm::vec3 color)
{
    glUniform3f(uniform, color.r, color.g, color.b);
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
    glUniform3f(m_eye, m_eyePosition.x, m_eyePosition.y, m_eyePosition.z);
    // Intensity multiplies the linear colour, so doubling it doubles the light.
    setColor(m_keyColor, linear(keyColor) * keyIntensity);
    setColor(m_skyColor, linear(skyColor));
    setColor(m_groundColor, linear(groundColor));
    glm::vec4 region = m_shadows.region();
    glUniform4f(m_shadowRegion, region.x, region.y, region.z, region.w);
    glUniform1f(m_shadowOn, m_shadows.active() ? 1.0f : 0.0f);
    // The shadow texture sits on unit 1; unit 0 is made active again so that later binds do not
    // replace it.
    glUniform1i(m_shadowSampler, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadows.texture());
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Open meshes show their back faces, whose normals the fragment shader turns towards the eye.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    int calls = 0;
    for (MeshBatch* batch : m_batchList)
        calls += batch->drawOpaque();
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it builds up as coverage: 0.5 drawn over 1 gives 0.5 + 1 *
    // 0.5 = 1, and an opaque background stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended instances are still tested against opaque depth but write none, so they do not hide
    // one another. They draw batch by batch in the order they were added, not by distance.
    glDepthMask(GL_FALSE);
    for (MeshBatch* batch : m_batchList)
        calls += batch->drawBlended();
    // Left on, since a later depth clear would otherwise do nothing.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return calls;
}

}
