/*
 * Maps scene names to their builders; registering a name again replaces its builder, and looking
 * up an unregistered name gives null without adding an entry.
 */
#include "SceneManager.h"

namespace engine {

void SceneManager::registerScene(std::string name, SceneBuilder builder)
{
    m_builders[std::move(name)] = std::move(builder);
}

bool SceneManager::hasScene(std::string_view name) const
{
    return m_builders.find(name) != m_builders.end();
}

const SceneBuilder* SceneManager::builder(std::string_view name) const
{
    auto it = m_builders.find(name);
    return it == m_builders.end() ? nullptr : &it->second;
}

}
