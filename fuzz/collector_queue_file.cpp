// Fuzz target: the in-house collector's queue file as the client finds it on disk
// (sdk/collector/CollectorQueue.h).
//
// The bytes become collector.sqlite in a fresh directory; the queue must open it (or set it aside, or keep
// events in memory), read its batches, take a new event and remove what it read, without a crash or undefined
// behaviour. Every event it hands out is one it would post: an insert id within the limit and a JSON object's
// braces around its body. A new event's insert id is never one already in the file.
#include "sdk/collector/CollectorAnswer.h"
#include "sdk/collector/CollectorQueue.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path scratch()
{
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "coilix-fuzz-collector-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path dir = scratch();
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path());
    const std::filesystem::path file = dir / "collector.sqlite";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    sdk::CollectorQueue::Opened opened = sdk::CollectorQueue::open(file, 1000);
    if (!opened.queue)
        return 0;
    sdk::CollectorQueue& queue = *opened.queue;
    std::set<std::string> ids;
    auto batch = queue.peek(2000, 1'000'000);
    if (batch.ok()) {
        for (const auto& event : *batch) {
            if (event.insertId.empty() || event.insertId.size() > sdk::kMaxInsertIdLength || event.body.front() != '{'
                || event.body.back() != '}')
                std::abort();
            ids.insert(event.insertId);
        }
    }
    std::string added;
    queue.push([&](const std::string& insertId) {
        added = insertId;
        return "{\"insert_id\":\"" + insertId + "\"}";
    });
    if (ids.contains(added))
        std::abort();
    static_cast<void>(queue.commit());
    if (batch.ok() && !batch->empty())
        static_cast<void>(queue.removeThrough(batch->back().row));
    return 0;
}
