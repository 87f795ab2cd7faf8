/*
 * Saves a baked font as one checked block of bytes and reads it back. A key made from the font
 * bytes and the bake settings names the file and is also stored inside it. write encodes the font
 * and renames a finished file into place; read bounds the size, loads the bytes and hands them to
 * decode. encode and decode go field by field through Writer and Reader, so their field order and
 * the two byte counts below must change together, along with kVersion. Failures come back as
 * engine::Error.
 */
#include "FontAtlasCache.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace frontend::FontAtlasCache {

namespace {

constexpr std::array<char, 4> kMagic { 'C', 'X', 'F', 'A' };
// Magic, version, key, width, height, three metrics and the glyph count: 40 bytes. The closing
// checksum is not included, hence the separate 8 wherever a file size is worked out.
constexpr std::size_t kHeaderBytes = 4 + 4 + 8 + 4 + 4 + 4 + 4 + 4 + 4;
constexpr std::size_t kGlyphBytes = 9 * 4;
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;

// The hash argument lets a sum continue over a second range: fnv1a(b, fnv1a(a)) equals the hash of
// a followed by b, which key relies on. The product wraps at 64 bits, as FNV expects.
std::uint64_t fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t hash = kFnvOffset)
{
    for (std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

class Writer {
public:
    void u32(std::uint32_t v)
    {
        // Shifting puts the low byte first on any host: 0x01020304 goes out as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u64(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void f32(float v)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }

    std::vector<std::uint8_t> bytes;
};

// Reads fields in order; the caller has checked the length first, so a read never runs past the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }
    std::uint32_t u32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(m_bytes[m_at++]) << (8 * i);
        return v;
    }
    std::uint64_t u64()
    {
        // The low half needs its own statement: the operands of | may be evaluated in either
        // order, so two u32 calls in one expression could swap the halves.
        std::uint64_t low = u32();
        return low | static_cast<std::uint64_t>(u32()) << 32;
    }
    float f32()
    {
        const std::uint32_t bits = u32();
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    std::span<const std::uint8_t> take(std::size_t n)
    {
        auto part = m_bytes.subspan(m_at, n);
        m_at += n;
        return part;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at { 0 };
};

bool inUnit(float v)
{
    return std::isfinite(v) && v >= 0 && v <= 1;
}

// Offsets and advances stay within a few atlas widths of the pen, as any glyph's do.
bool plausibleOffset(float v)
{
    return std::isfinite(v) && std::abs(v) <= static_cast<float>(kLargestSide);
}

engine::Result<GlyphQuad> readGlyph(Reader& in, int index)
{
    GlyphQuad g;
    g.u0 = in.f32();
    g.v0 = in.f32();
    g.u1 = in.f32();
    g.v1 = in.f32();
    g.x0 = in.f32();
    g.y0 = in.f32();
    g.x1 = in.f32();
    g.y1 = in.f32();
    g.advance = in.f32();
    // Equal corners pass, so a glyph without ink, such as the space, may have an empty quad.
    bool uv = inUnit(g.u0) && inUnit(g.v0) && inUnit(g.u1) && inUnit(g.v1) && g.u0 <= g.u1 && g.v0 <= g.v1;
    bool box = plausibleOffset(g.x0) && plausibleOffset(g.y0) && plausibleOffset(g.x1) && plausibleOffset(g.y1)
        && g.x0 <= g.x1 && g.y0 <= g.y1 && plausibleOffset(g.advance);
    if (!uv || !box)
        return engine::Error { "glyph " + std::to_string(FontAtlas::codepointAt(index)) + " has an impossible quad" };
    return g;
}

}

// Whatever else comes to shape a bake must be added here, or a file made under the old setting
// would still match. The height is hashed by its bits, so 36 and 36.5 give separate files.
std::uint64_t key(std::span<const unsigned char> ttf, float bakedPixelHeight)
{
    Writer parameters;
    parameters.u32(kVersion);
    parameters.f32(bakedPixelHeight);
    parameters.u32(FontAtlas::kSpread);
    parameters.u32(FontAtlas::kFirstAscii);
    parameters.u32(FontAtlas::kLastLatin1);
    for (std::uint32_t symbol : FontAtlas::kSymbols)
        parameters.u32(symbol);
    return fnv1a(parameters.bytes, fnv1a(std::span(reinterpret_cast<const std::uint8_t*>(ttf.data()), ttf.size())));
}

std::filesystem::path fileFor(const std::filesystem::path& dir, std::uint64_t key)
{
    char name[32];
    std::snprintf(name, sizeof name, "font-%016llx.atlas", static_cast<unsigned long long>(key));
    return dir / name;
}

std::vector<std::uint8_t> encode(const BakedFont& font, std::uint64_t key)
{
    Writer out;
    out.bytes.reserve(kHeaderBytes + font.glyphs.size() * kGlyphBytes + font.bitmap.size() + 8);
    out.bytes.insert(out.bytes.end(), kMagic.begin(), kMagic.end());
    out.u32(kVersion);
    out.u64(key);
    out.u32(static_cast<std::uint32_t>(font.width));
    out.u32(static_cast<std::uint32_t>(font.height));
    out.f32(font.bakedHeight);
    out.f32(font.ascent);
    out.f32(font.lineHeight);
    out.u32(static_cast<std::uint32_t>(font.glyphs.size()));
    for (const GlyphQuad& g : font.glyphs) {
        for (float v : { g.u0, g.v0, g.u1, g.v1, g.x0, g.y0, g.x1, g.y1, g.advance })
            out.f32(v);
    }
    out.bytes.insert(out.bytes.end(), font.bitmap.begin(), font.bitmap.end());
    // The argument is hashed before u64 appends anything, so the sum covers all bytes but its own.
    out.u64(fnv1a(out.bytes));
    // A plain return would copy the whole atlas, since a member of a local is not moved
    // implicitly.
    return std::move(out.bytes);
}

engine::Result<BakedFont> decode(std::span<const std::uint8_t> bytes, std::uint64_t key)
{
    // Covers the magic and the header fields read below; Reader checks no bounds itself.
    if (bytes.size() < kHeaderBytes + 8)
        return engine::Error { "too short for a font atlas (" + std::to_string(bytes.size()) + " bytes)" };
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        return engine::Error { "not a font atlas" };
    Reader in(bytes.subspan(4));
    if (std::uint32_t version = in.u32(); version != kVersion)
        return engine::Error { "format version " + std::to_string(version) + ", this build reads " + std::to_string(kVersion) };
    // The file name carries the key too, but this also refuses a file that was renamed or copied.
    if (in.u64() != key)
        return engine::Error { "baked from another font or with other settings" };
    std::uint32_t width = in.u32();
    std::uint32_t height = in.u32();
    BakedFont font;
    font.bakedHeight = in.f32();
    font.ascent = in.f32();
    font.lineHeight = in.f32();
    std::uint32_t glyphs = in.u32();
    // Bounding both sides first keeps their product at 16777216 or less and the later casts to int
    // exact.
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide)
        return engine::Error { "atlas size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range" };
    if (glyphs != FontAtlas::kGlyphCount)
        return engine::Error { std::to_string(glyphs) + " glyphs where " + std::to_string(FontAtlas::kGlyphCount) + " are baked" };
    // The ranges are negated so that NaN, which fails these comparisons, is refused as well.
    if (!(font.bakedHeight > 0 && font.bakedHeight < kLargestSide) || !plausibleOffset(font.ascent)
        || !(font.lineHeight > 0 && font.lineHeight < kLargestSide))
        return engine::Error { "metrics out of range" };
    // With 226 glyphs, a 512 x 512 atlas needs 40 + 8136 + 262144 + 8 = 270328 bytes. The match
    // must be exact, and once it holds, the glyph and bitmap reads below stay inside the bytes.
    std::size_t expected = kHeaderBytes + glyphs * kGlyphBytes + static_cast<std::size_t>(width) * height + 8;
    if (bytes.size() != expected)
        return engine::Error { std::to_string(bytes.size()) + " bytes where the header asks for " + std::to_string(expected) };
    std::uint64_t stored = 0;
    // Taken from the end directly, because the reader still stands at the first glyph.
    for (int i = 0; i < 8; ++i)
        stored |= static_cast<std::uint64_t>(bytes[bytes.size() - 8 + static_cast<std::size_t>(i)]) << (8 * i);
    if (fnv1a(bytes.first(bytes.size() - 8)) != stored)
        return engine::Error { "checksum does not match: the file is damaged" };
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    font.glyphs.reserve(glyphs);
    for (std::uint32_t i = 0; i < glyphs; ++i) {
        // A matching checksum shows the bytes are as written, not that the values make sense, so
        // the quads are still checked.
        auto glyph = readGlyph(in, static_cast<int>(i));
        if (!glyph)
            return engine::Error { glyph.error() };
        font.glyphs.push_back(*glyph);
    }
    auto bitmap = in.take(static_cast<std::size_t>(width) * height);
    font.bitmap.assign(bitmap.begin(), bitmap.end());
    return font;
}

engine::Result<BakedFont> read(const std::filesystem::path& file, std::uint64_t key)
{
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        return engine::Error { "cannot read " + file.string() + ": " + error.message() };
    // No header can ask for more than this; a longer file is refused unread.
    constexpr std::uintmax_t kLimit = kHeaderBytes + FontAtlas::kGlyphCount * kGlyphBytes + std::uintmax_t { kLargestSide } * kLargestSide + 8;
    // The limit is 16785400 bytes, tested before the buffer is allocated.
    if (size > kLimit)
        return engine::Error { file.string() + ": " + std::to_string(size) + " bytes is larger than any font atlas" };
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One test covers a failed open, a short read and a file that shrank after it was measured. An
    // empty file gets past it, and decode refuses it as too short.
    if (!in)
        return engine::Error { "reading " + file.string() + " failed" };
    auto font = decode(bytes, key);
    if (!font)
        return engine::Error { file.string() + ": " + font.error() };
    return font;
}

engine::Result<void> write(const std::filesystem::path& file, const BakedFont& font, std::uint64_t key)
{
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return engine::Error { "cannot make " + file.parent_path().string() + ": " + error.message() };
    // A per-process name: two games starting at once each write their own and the last rename wins whole.
    std::filesystem::path partial = file;
    // The name stays in the target's directory, so the rename does not cross filesystems and
    // replaces an old file in one step.
    partial += ".partial-" + std::to_string(getpid());
    std::vector<std::uint8_t> bytes = encode(font, key);
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so an error such as a full disk may appear only
        // now; a test before it would miss that.
        out.close();
        if (!out) {
            std::filesystem::remove(partial, error);
            return engine::Error { "cannot write " + partial.string() };
        }
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        // The message is kept first because remove overwrites error.
        std::string why = error.message();
        std::filesystem::remove(partial, error);
        return engine::Error { "cannot rename " + partial.string() + " to " + file.string() + ": " + why };
    }
    return {};
}

std::optional<std::filesystem::path> defaultDir(const Environment& environment)
{
    // An unset, empty or relative value counts as none: with XDG_CACHE_HOME set to "cache", the
    // search goes on to HOME.
    auto absolute = [&](std::string_view name) -> std::optional<std::filesystem::path> {
        auto value = environment(name);
        if (!value || value->empty() || !std::filesystem::path(*value).is_absolute())
            return std::nullopt;
        return std::filesystem::path(*value);
    };
    if (auto base = absolute("XDG_CACHE_HOME"))
        return *base / "coilix";
    if (auto home = absolute("HOME"))
        return *home / ".cache" / "coilix";
    return std::nullopt;
}

std::optional<std::filesystem::path> defaultDir()
{
    return defaultDir([](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
}

}
