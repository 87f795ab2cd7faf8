// MeshRenderer: draws its object's mesh with a material at the object's world matrix.
//
// A renderer draws while it is enabled, its object is active and `visible` is set.
#pragma once

#include "Component.h"
#include "Material.h"

namespace engine {

class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshRef mesh, MaterialRef material)
        : m_mesh(std::move(mesh))
        , m_material(std::move(material))
    {
    }
    const MeshRef& mesh() const { return m_mesh; }
    void setMesh(MeshRef mesh) { m_mesh = std::move(mesh); }
    const MaterialRef& material() const { return m_material; }
    void setMaterial(MaterialRef material) { m_material = std::move(material); }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool isDrawn() const { return m_visible && m_mesh && m_material && isActiveAndEnabled(); }

private:
    MeshRef m_mesh;
    MaterialRef m_material;
    bool m_visible { true };
};

}
