/*
 * Builds the dependency container in a single pass. awake() first marks the object to survive
 * scene loads and then calls run(), which binds the shared services, lets each installer add its
 * bindings and starts the container last; a start error is passed back to awake(), which logs it.
 * onDestroy() disposes of the container.
 */
#include "ContainerContext.h"

#include "rx/MainLoop.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/TextFormat.h"
#include "engine/World.h"

namespace framework {

ContainerContext::ContainerContext()
    : m_journal(std::make_shared<BootJournal>())
{
}

ContainerContext::~ContainerContext() = default;

void ContainerContext::awake()
{
    world().keepAcrossLoads(gameObject());
    if (auto started = run(); !started.ok())
        engine::Log::error(started.error());
}

engine::Result<void> ContainerContext::run()
{
    if (m_ran)
        return {};
    m_ran = true;
    engine::World& w = world();
    m_container = std::make_unique<Container>(&w);
    m_container->bind<engine::World>().fromInstance(borrowed(w));
    m_container->bind<engine::KeyValueStore>().fromInstance(borrowed(w.store()));
    m_container->bind<rx::MainLoop>().fromInstance(borrowed(rx::MainLoop::of(w)));
    m_container->bind<BootJournal>().fromInstance(m_journal);
    for (auto& installer : m_installers) {
        // The count taken before each installer turns the running total into that installer's
        // share: 4 before and 10 after is logged as 6 bindings.
        std::size_t before = m_container->bindingCount();
        installer->installBindings(*m_container);
        m_journal->note(engine::format("Installer {0}: {1} bindings", installer->name(),
            static_cast<std::int64_t>(m_container->bindingCount() - before)));
    }
    if (auto started = m_container->start(); !started.ok())
        return started;
    m_journal->note(engine::format("Container started: {0} bindings, {1} objects",
        static_cast<std::int64_t>(m_container->bindingCount()), static_cast<std::int64_t>(m_container->ownedCount())));
    return {};
}

void ContainerContext::onDestroy()
{
    // The container is null when run() was never called.
    if (m_container)
        m_container->dispose();
}

}
