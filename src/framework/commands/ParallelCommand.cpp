/*
 * Subscribes to and starts each child in turn, then strikes children off the pending list as they
 * succeed. The list running empty is the success signal, so a child added after execute() would
 * hold completion back without being started.
 */
#include "ParallelCommand.h"

#include "engine/Log.h"

#include <algorithm>

namespace framework {

void ParallelCommand::execute()
{
    if (m_commands.empty()) {
        onCompleted(true);
        return;
    }
    // Whoever hears the completion may drop the last reference to this command while the loop still runs.
    std::shared_ptr<AbstractCommand> keepAlive = weak_from_this().lock();
    std::vector<std::shared_ptr<ICommand>> snapshot = m_commands;
    for (const auto& child : snapshot) {
        auto subscription = child->subscribeCompleted([this](ICommand& command, bool result) { onCommandCompleted(command, result); });
        // Stored before the child starts: a child finishing inside execute() has its subscription
        // looked up here at once.
        m_subscriptions.emplace_back(child.get(), std::move(subscription));
        child->execute();
    }
}

void ParallelCommand::onCommandCompleted(ICommand& command, bool result)
{
    auto subscription = std::find_if(m_subscriptions.begin(), m_subscriptions.end(), [&](const auto& s) { return s.first == &command; });
    if (subscription != m_subscriptions.end()) {
        subscription->second.dispose();
        m_subscriptions.erase(subscription);
    }
    // A second failing child is logged too, but the base class refuses its repeated completion.
    if (!result) {
        engine::Log::error("Error on execute command {0}. Parallel command failed.", command.toString());
        onCompleted(false);
        return;
    }
    auto child = std::find_if(m_commands.begin(), m_commands.end(), [&](const auto& c) { return c.get() == &command; });
    if (child == m_commands.end())
        return;
    // Keeps the child alive past the erase, since it is still inside its own completion.
    std::shared_ptr<ICommand> keep = *child;
    m_commands.erase(child);
    if (m_commands.empty())
        onCompleted(true);
}

}
