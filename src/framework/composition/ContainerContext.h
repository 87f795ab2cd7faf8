// ContainerContext: the start scene's composition root. It owns the run's Container, binds the World's own
// services, runs its installers in order and starts the container; the container ends with it.
//
// Bound before any installer: engine::World, engine::KeyValueStore (the World's store), rx::MainLoop and the
// BootJournal. The boot log reads "Installer {name}: {n} bindings" for each installer and "Container
// started: {n} bindings, {m} objects" at the end, or the error naming what is missing. Its object is kept
// across scene loads, so services live for the whole run.
#pragma once

#include "Container.h"
#include "Installer.h"

#include "framework/loading/BootJournal.h"

#include "engine/Component.h"
#include "engine/World.h"

#include <memory>
#include <vector>

namespace framework {

class ContainerContext : public engine::Component {
public:
    ContainerContext();
    ~ContainerContext() override;

    void addInstaller(std::unique_ptr<Installer> installer) { m_installers.push_back(std::move(installer)); }
    // Runs the installers and starts the container; the error names what is missing. Runs once.
    engine::Result<void> run();

    Container& container() { return *m_container; }
    BootJournal& journal() { return *m_journal; }
    bool started() const { return m_container && m_container->started(); }

    void awake() override;
    void onDestroy() override;

private:
    std::unique_ptr<Container> m_container;
    std::shared_ptr<BootJournal> m_journal;
    std::vector<std::unique_ptr<Installer>> m_installers;
    bool m_ran { false };
};

// The run's binding for T: what the start scene's container holds once it has started; null before that, in a
// World that has no container (a scene test), or when nothing is bound to T. For components that use a run
// service when there is one.
template<class T>
std::shared_ptr<T> runService(const engine::World& world)
{
    auto* context = world.findObjectOfType<ContainerContext>();
    if (!context || !context->started())
        return nullptr;
    return context->container().tryResolve<T>();
}

}
