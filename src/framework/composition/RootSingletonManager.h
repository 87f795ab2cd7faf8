// RootSingletonManager<T>: a component base that keeps exactly one live T per World, at the scene root, for
// the whole run.
//
// When the component awakes: if its World already has a live T that is not this one, the new object is
// switched off and destroyed at once (it never starts; the first one and everyone subscribed to it are left
// alone) and onSingletonAwake() is not called. Otherwise the object is renamed to T's short name, moved to
// the scene root, kept across scene loads and becomes instance(world). Subclasses put their own awake work
// in onSingletonAwake().
//
// The instance is held in the World's own instance table (engine/WorldInstances.h), so two Worlds in one
// process each keep their own, and a destroyed instance reads as null at once.
#pragma once

#include "framework/utils/TypeName.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/WorldInstances.h"

namespace framework {

template<class T>
class RootSingletonManager : public engine::Component {
public:
    static T* instance(const engine::World& world) { return world.instances().held<T>(); }

    bool isDuplicate() const { return m_duplicate; }

    void awake() final
    {
        if (!world().instances().claim(static_cast<T&>(*this))) {
            m_duplicate = true;
            gameObject().setActive(false);
            world().destroy(gameObject());
            return;
        }
        gameObject().setName(shortTypeName(framework::typeName<T>()));
        if (transform().parent())
            transform().setParent(nullptr);
        world().keepAcrossLoads(gameObject());
        onSingletonAwake();
    }

protected:
    virtual void onSingletonAwake() { }

private:
    bool m_duplicate { false };
};

}
