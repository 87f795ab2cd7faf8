// Fuzz target: a baked-font cache file as a start finds it in the user's cache directory.
//
// The bytes are decoded for the key they name themselves (so the search gets past the key check) and for a
// fixed one. Whatever the bytes, decoding must not crash or read out of bounds; a file it accepts must hold a
// bitmap of the size it states and encode back to exactly the same bytes.
#include "frontend/FontAtlasCache.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    std::uint64_t named = 0;
    for (std::size_t i = 0; i < 8 && 8 + i < size; ++i)
        named |= static_cast<std::uint64_t>(bytes[8 + i]) << (8 * i);
    for (std::uint64_t key : { named, std::uint64_t { 0x88a9f9511e28a405ull } }) {
        auto font = frontend::FontAtlasCache::decode(bytes, key);
        if (!font)
            continue;
        if (font->bitmap.size() != static_cast<std::size_t>(font->width) * static_cast<std::size_t>(font->height))
            std::abort();
        auto again = frontend::FontAtlasCache::encode(*font, key);
        if (again.size() != size || !std::equal(again.begin(), again.end(), bytes.begin()))
            std::abort();
    }
    return 0;
}
