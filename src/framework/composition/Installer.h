// Installer, PrefabInstaller<>, PrefabInstaller<T>: the steps that register bindings when the container starts.
//
// An installer's name shows in the boot log. PrefabInstaller<> (the untyped base) binds a component template:
// the template is made into one live object at container start (single, non-lazy), and the component C on it
// is what every injection point of C or of C's Interfaces receives. PrefabInstaller<T> does that for its own
// template m_prefab, which the scene's content gives it.
#pragma once

#include "Container.h"

#include "engine/Template.h"

#include <string>

namespace framework {

class Installer {
public:
    virtual ~Installer() = default;
    virtual void installBindings(Container& container) = 0;
    virtual std::string name() const { return shortTypeName(typeNameOf(*this)); }
};

template<class T = void>
class PrefabInstaller;

template<>
class PrefabInstaller<void> : public Installer {
public:
    template<class C>
    static void bindPrefab(Container& container, engine::Template prefab)
    {
        container.bindPrefab<C>(std::move(prefab));
    }
};

template<class T>
class PrefabInstaller : public PrefabInstaller<void> {
public:
    explicit PrefabInstaller(engine::Template prefab)
        : m_prefab(std::move(prefab))
    {
    }
    void installBindings(Container& container) override { bindPrefab<T>(container, m_prefab); }

protected:
    engine::Template m_prefab;
};

}
