// Fuzz target: the browser's saves as the page's storage gives them back (StoreSnapshot::read).
//
// Storage can be edited, cut short or written by something else, so the text is anything. The reader must
// refuse it with a reason or read it; a text it reads must come back the same after a change and a write.
#include "engine/StoreSnapshot.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto read = engine::StoreSnapshot::read(text);
    if (auto* refused = std::get_if<engine::StoreSnapshot::Refusal>(&read)) {
        if (refused->reason.empty())
            std::abort();
        return 0;
    }
    auto& snapshot = std::get<engine::StoreSnapshot>(read);
    const engine::StoredValue level(std::int32_t { 7 });
    snapshot.apply({ { "MyLevel", &level } });
    const std::string written = snapshot.write();
    auto again = engine::StoreSnapshot::read(written);
    auto* back = std::get_if<engine::StoreSnapshot>(&again);
    if (!back || back->entries().size() != snapshot.entries().size() || back->skippedKeys() != snapshot.skippedKeys()
        || back->write() != written)
        std::abort();
    return 0;
}
