// The browser's store file: the saves as one snapshot (StoreSnapshot) in one item of the page's storage, named
// for the path the desktop would use. A write-out makes the new snapshot in memory and replaces the item with
// it whole, so the item holds one written state whatever happens to the page; a write the browser refuses
// leaves the item and this file's copy as they were.
#include "engine/KeyValueStoreFile.h"

#include "engine/StoreSnapshot.h"
#include "engine/web/BrowserStorage.h"

namespace engine {

namespace {

using OpenResult = KeyValueStoreFile::OpenResult;

class BrowserStoreFile final : public KeyValueStoreFile {
public:
    BrowserStoreFile(std::string item, StoreSnapshot snapshot)
        : m_item(std::move(item))
        , m_snapshot(std::move(snapshot))
    {
    }

    Result<void> write(const std::vector<StoreChange>& changes) override
    {
        StoreSnapshot next = m_snapshot;
        next.apply(changes);
        if (Result<void> written = browser::writeItem(m_item, next.write()); !written)
            return written;
        m_snapshot = std::move(next);
        return {};
    }

private:
    std::string m_item;
    StoreSnapshot m_snapshot;
};

OpenResult failed(StoreFileFailure failure, std::string reason)
{
    OpenResult result;
    result.failure = failure;
    result.reason = std::move(reason);
    return result;
}

// Reads the item; the snapshot it holds (an empty one when there is none), or why it cannot be used.
std::variant<StoreSnapshot, OpenResult> readSnapshot(const std::string& item)
{
    if (Result<void> usable = browser::storageUsable(); !usable)
        return failed(StoreFileFailure::CannotOpen, usable.error());
    auto text = browser::readItem(item);
    if (!text)
        return failed(StoreFileFailure::CannotOpen, text.error());
    if (!*text)
        return StoreSnapshot {};
    auto read = StoreSnapshot::read(**text);
    if (auto* refused = std::get_if<StoreSnapshot::Refusal>(&read)) {
        // A later version's saves are fine, only not ours to read: they are left as they are.
        return failed(refused->problem == StoreSnapshot::Problem::Damaged ? StoreFileFailure::Corrupt : StoreFileFailure::CannotOpen,
            refused->reason);
    }
    return std::get<StoreSnapshot>(std::move(read));
}

OpenResult opened(const StoreSnapshot& snapshot)
{
    OpenResult result;
    result.entries = snapshot.entries();
    result.skippedKeys = snapshot.skippedKeys();
    return result;
}

}

OpenResult KeyValueStoreFile::readOnly(const std::filesystem::path& path)
{
    auto read = readSnapshot(browser::itemName(path.string()));
    if (auto* failure = std::get_if<OpenResult>(&read))
        return std::move(*failure);
    return opened(std::get<StoreSnapshot>(read));
}

OpenResult KeyValueStoreFile::open(const std::filesystem::path& path, const StoreFileOptions&)
{
    const std::string item = browser::itemName(path.string());
    auto read = readSnapshot(item);
    if (auto* failure = std::get_if<OpenResult>(&read))
        return std::move(*failure);
    StoreSnapshot& snapshot = std::get<StoreSnapshot>(read);
    OpenResult result = opened(snapshot);
    result.file = std::make_unique<BrowserStoreFile>(item, std::move(snapshot));
    return result;
}

}
