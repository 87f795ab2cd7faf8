// Storage: IStorage over the engine's key-value store.
//
// save() sets the text and leaves writing to disk to the store's own write-out (each frame's flush, pause,
// scene change and quit), so many saves cost one transaction. load() of a text that cannot be read logs the
// warning "Error on load {model} by key '{key}': {what}\r\n{where}", keeps the unreadable text under the key
// "{key}.unreadable" (or ".unreadable.2", ... when an earlier one is kept there already) so that it is never
// lost, yields false, and leaves the model's data as it was.
#pragma once

#include "IStorage.h"

#include "framework/composition/Inject.h"

#include "engine/KeyValueStore.h"

#include <memory>
#include <string>

namespace framework {

class Storage : public IStorage {
public:
    using Inject = framework::Inject<engine::KeyValueStore>;
    explicit Storage(std::shared_ptr<engine::KeyValueStore> store);

    rx::Single<bool> hasProperty(std::string_view propertyName) override;
    rx::Single<bool> load(IPersistence& loadingObject, std::string_view keyName) override;
    void save(const IPersistence& savingObject, std::string_view keyName) override;
    void flush() override;

    static std::string backupKeyFor(std::string_view key, int attempt);

private:
    std::string keepAside(std::string_view key, const std::string& text);

    std::shared_ptr<engine::KeyValueStore> m_store;
};

}
