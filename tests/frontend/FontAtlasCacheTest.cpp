// The baked-font cache: a start reads back exactly what a bake made, and a cache file that is damaged, stale or
// from another font is refused with its fault named, baked again and replaced, never drawn from.
#include "frontend/FontAtlas.h"
#include "frontend/FontAtlasCache.h"
#include "frontend/Renderer.h"

#include "engine/Log.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

using namespace frontend;

namespace {

// Read in binary so that the bytes, and with them the cache key, are exactly those on disk. A file
// that can't be opened gives an empty vector rather than a failure here.
std::vector<unsigned char> fontBytes()
{
    std::ifstream in(Renderer::defaultFontPath(), std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One bake for the whole file: it is the slow step the cache exists to skip.
const BakedFont& shippedBake()
{
    // The lambda runs once, on the first call, and later callers share the result. It uses EXPECT
    // because ASSERT can't be used where a value is returned; a failed bake is therefore recorded
    // and yields an empty font, which callers can tell by its empty bitmap.
    static const BakedFont font = [] {
        auto baked = FontAtlas::bake(fontBytes());
        EXPECT_TRUE(baked) << (baked ? "" : baked.error());
        return baked ? *baked : BakedFont {};
    }();
    return font;
}

// The same key FontAtlas::load arrives at for this font, so a file written under it is the one a
// load will find.
std::uint64_t shippedKey()
{
    return FontAtlasCache::key(fontBytes(), FontAtlas::kDefaultHeight);
}

// Floats are compared exactly, since a stored atlas has to come back bit for bit and not just
// close.
void expectSameFont(const BakedFont& a, const BakedFont& b)
{
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.bakedHeight, b.bakedHeight);
    EXPECT_EQ(a.ascent, b.ascent);
    EXPECT_EQ(a.lineHeight, b.lineHeight);
    // Guards the indexing of b below. It leaves only this helper, so the calling test goes on.
    ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
    for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
        // Names a failing glyph by its character code rather than its index, as the decoder's own
        // complaints do.
        SCOPED_TRACE(i + FontAtlas::kFirstAscii);
        EXPECT_EQ(a.glyphs[i].u0, b.glyphs[i].u0);
        EXPECT_EQ(a.glyphs[i].v1, b.glyphs[i].v1);
        EXPECT_EQ(a.glyphs[i].x0, b.glyphs[i].x0);
        EXPECT_EQ(a.glyphs[i].y1, b.glyphs[i].y1);
        EXPECT_EQ(a.glyphs[i].advance, b.glyphs[i].advance);
    }
    EXPECT_EQ(a.bitmap, b.bitmap);
}

void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before a following load opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Lowest byte first: putU32(b, 4, 2) puts 02 00 00 00 in bytes 4 to 7. The four bytes must already
// exist, as nothing is resized.
void putU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

}

TEST(FontAtlasCache, ReadsBackWhatTheBakeMade)
{
    const BakedFont& baked = shippedBake();
    // Stops here if the shared bake failed, since an empty font would make the comparison
    // meaningless.
    ASSERT_FALSE(baked.bitmap.empty());
    auto decoded = FontAtlasCache::decode(FontAtlasCache::encode(baked, shippedKey()), shippedKey());
    ASSERT_TRUE(decoded) << decoded.error();
    expectSameFont(*decoded, baked);
}

// The first load bakes and stores; the next one takes the stored atlas as it is (here one whose line height was
// changed on purpose, which a bake would never give) and writes nothing new.
TEST(FontAtlasCache, SecondLoadReadsTheStoredAtlasInsteadOfBaking)
{
    testsupport::ScratchDirectory dir;
    engine::CapturingLog log;
    FontAtlas first;
    ASSERT_TRUE(first.load(Renderer::defaultFontPath(), dir.path()));
    const std::filesystem::path file = FontAtlasCache::fileFor(dir.path(), shippedKey());
    ASSERT_TRUE(std::filesystem::exists(file));
    expectSameFont(first.baked(), shippedBake());

    BakedFont marked = shippedBake();
    // 99.5 has an exact float form, so the check after the second load can ask for equality.
    marked.lineHeight = 99.5f;
    writeBytes(file, FontAtlasCache::encode(marked, shippedKey()));
    FontAtlas second;
    ASSERT_TRUE(second.load(Renderer::defaultFontPath(), dir.path()));
    EXPECT_EQ(second.lineHeight(), 99.5f);
    // The log was there before the first load as well, so this also says that a cache file which
    // simply doesn't exist yet is no cause for a warning.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u);
}

TEST(FontAtlasCache, KeyFollowsTheFontBytesAndTheBakedHeight)
{
    std::vector<unsigned char> bytes = fontBytes();
    const std::uint64_t base = FontAtlasCache::key(bytes, 36);
    EXPECT_EQ(FontAtlasCache::key(bytes, 36), base);
    EXPECT_NE(FontAtlasCache::key(bytes, 48), base);
    // One flipped bit in the middle leaves the length and both ends alone, so the key has to
    // depend on the content all through the file.
    bytes[bytes.size() / 2] ^= 1;
    EXPECT_NE(FontAtlasCache::key(bytes, 36), base);
    EXPECT_NE(FontAtlasCache::fileFor("/c", base), FontAtlasCache::fileFor("/c", base + 1));
}

// Each damage is refused with what is wrong named; the load then bakes again, logs the refusal as a warning,
// and leaves a sound file behind for the next start.
TEST(FontAtlasCache, DamagedFilesAreRefusedNamedAndBakedAgain)
{
    const std::vector<std::uint8_t> good = FontAtlasCache::encode(shippedBake(), shippedKey());
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string refusal;
    };
    // Works on a fresh copy each time, so the damages don't add up from case to case.
    auto changed = [&](auto change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    // These two are changed before encoding, not after, so the file is consistent in itself and
    // only a look at the glyphs can find the fault. 'A' is character 65, the number the refusal
    // names.
    BakedFont badGlyph = shippedBake();
    badGlyph.glyphs['A' - FontAtlas::kFirstAscii].u1 = 7.0f;
    BakedFont fewGlyphs = shippedBake();
    fewGlyphs.glyphs.pop_back();
    // The offsets edited are byte 0 for the file's mark, 4 for the format version, 16 for the
    // width and 20 for the height. Several damages break more than one rule, so the expected texts
    // also fix which check speaks first: a width of 1u << 20, which is 1048576, must be called out
    // of range and not a wrong byte count.
    const Case cases[] = {
        { "empty", {}, "too short" },
        { "cut short", changed([](auto& b) { b.resize(b.size() / 2); }), "bytes where the header asks for" },
        { "one byte more", changed([](auto& b) { b.push_back(0); }), "bytes where the header asks for" },
        { "not an atlas", changed([](auto& b) { b[0] = 'P'; }), "not a font atlas" },
        { "newer format", changed([](auto& b) { putU32(b, 4, 2); }), "format version 2" },
        { "another font", FontAtlasCache::encode(shippedBake(), shippedKey() ^ 1), "another font" },
        { "huge width", changed([](auto& b) { putU32(b, 16, 1u << 20); }), "out of range" },
        { "zero height", changed([](auto& b) { putU32(b, 20, 0); }), "out of range" },
        { "one flipped texel", changed([](auto& b) { b[b.size() - 100] ^= 0x40; }), "checksum" },
        { "impossible quad", FontAtlasCache::encode(badGlyph, shippedKey()), "glyph 65" },
        { "glyphs missing", FontAtlasCache::encode(fewGlyphs, shippedKey()), std::to_string(FontAtlas::kGlyphCount - 1) + " glyphs where" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Decoded directly first to get the refusal, which the warning from load must then repeat
        // word for word after the file's path.
        auto decoded = FontAtlasCache::decode(c.bytes, shippedKey());
        ASSERT_FALSE(decoded);
        EXPECT_NE(decoded.error().find(c.refusal), std::string::npos) << decoded.error();

        // A new directory and log for each case, so neither a file repaired earlier nor an old
        // warning can make a case pass.
        testsupport::ScratchDirectory dir;
        const std::filesystem::path file = FontAtlasCache::fileFor(dir.path(), shippedKey());
        writeBytes(file, c.bytes);
        engine::CapturingLog log;
        FontAtlas font;
        ASSERT_TRUE(font.load(Renderer::defaultFontPath(), dir.path()));
        expectSameFont(font.baked(), shippedBake());
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Font cache not used, baking again: " + file.string() + ": " + decoded.error()));
        // Reads the replaced file from disk; it succeeds only if load wrote a good atlas over the
        // damaged one.
        auto rewritten = FontAtlasCache::read(file, shippedKey());
        EXPECT_TRUE(rewritten) << rewritten.error();
    }
}

TEST(FontAtlasCache, UnwritableCacheStillGivesTheFont)
{
    testsupport::ScratchDirectory dir;
    // A regular file stands at this path, so no directory can be made there and the write must
    // fail.
    const std::filesystem::path blocked = dir.path() / "not-a-dir";
    std::ofstream(blocked) << "a file where the cache directory should be";
    engine::CapturingLog log;
    FontAtlas font;
    ASSERT_TRUE(font.load(Renderer::defaultFontPath(), blocked));
    EXPECT_TRUE(font.loaded());
    // An ASSERT, because the next line reads the first log entry.
    ASSERT_EQ(log.count(engine::LogLevel::Warning), 1u);
    // rfind with position 0 tests for a prefix; the reason that follows it is left open.
    EXPECT_EQ(log.lines()[0].text.rfind("Font cache not written: ", 0), 0u) << log.lines()[0].text;
}

TEST(FontAtlasCache, NoFontIsAWarningAndNoCacheFile)
{
    testsupport::ScratchDirectory dir;
    std::ofstream(dir.path() / "broken.ttf") << "not a font";
    engine::CapturingLog log;
    FontAtlas font;
    // The cache directory doesn't exist beforehand, so finding it afterwards would mean that
    // something was stored for a font that couldn't be baked.
    EXPECT_FALSE(font.load((dir.path() / "broken.ttf").string(), dir.path() / "cache"));
    EXPECT_FALSE(font.loaded());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Font " + (dir.path() / "broken.ttf").string() + " could not be read (not a TrueType font); text is not drawn"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "cache"));
}

TEST(FontAtlasCache, DirectoryFollowsTheXdgCacheRules)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        std::optional<std::filesystem::path> dir;
    };
    // Only absolute paths count. In the last row HOME is set but relative, so it is passed over
    // like a relative XDG_CACHE_HOME, and no directory is left.
    const Case cases[] = {
        { "XDG_CACHE_HOME", { { "XDG_CACHE_HOME", "/x/cache" }, { "HOME", "/home/p" } }, "/x/cache/coilix" },
        { "relative XDG_CACHE_HOME is ignored", { { "XDG_CACHE_HOME", "cache" }, { "HOME", "/home/p" } }, "/home/p/.cache/coilix" },
        { "empty XDG_CACHE_HOME is ignored", { { "XDG_CACHE_HOME", "" }, { "HOME", "/home/p" } }, "/home/p/.cache/coilix" },
        { "neither", { { "HOME", "home" } }, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lookup is passed in, so each row brings its own environment and the process's real
        // one plays no part. The map needs a std::string key, hence the conversion from
        // string_view.
        auto dir = FontAtlasCache::defaultDir([&](std::string_view name) -> std::optional<std::string> {
            auto found = c.environment.find(std::string(name));
            return found == c.environment.end() ? std::nullopt : std::optional<std::string>(found->second);
        });
        EXPECT_EQ(dir, c.dir);
    }
}
