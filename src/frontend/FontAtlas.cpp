#include "FontAtlas.h"

#include "FontAtlasCache.h"

#include "engine/BackgroundWork.h"
#include "engine/Log.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>
#include <thread>

namespace frontend {

namespace {

constexpr int kAtlasSize = 512;
// The distance field's value on the outline (of 255).
constexpr unsigned char kEdgeValue = 128;

// Distance fields are the slow part of the start (each texel measures its distance to every edge), so only
// printable ASCII, which every text of the game is written in, and the symbols are baked; the rest of Latin-1
// draws as '?'.
bool isBaked(std::uint32_t c)
{
    return c >= 32 && c < 127;
}

constexpr int kNoGlyph = -1;
constexpr int kZeroWidth = -2;

// Characters drawn as a baked symbol: the emoji of the notification titles, which the font has no colour
// glyphs for, become the plain star or heart of the same meaning.
std::uint32_t symbolFor(std::uint32_t c)
{
    switch (c) {
    case 0x1F31F: // glowing star
    case 0x2B50: // white medium star
    case 0x2728: // sparkles
        return 0x2605;
    case 0x2764: // heavy black heart
    case 0x1F496: // sparkling heart
    case 0x1F49B: // yellow heart
        return 0x2665;
    default:
        return c;
    }
}

// The glyph slot a character draws with, kZeroWidth for the selectors and joiners that only shape the
// character before them, kNoGlyph when the font was not baked for it.
int slotOf(std::uint32_t c)
{
    if (c == 0xFE0F || c == 0xFE0E || c == 0x200D)
        return kZeroWidth;
    if (isBaked(c))
        return static_cast<int>(c) - FontAtlas::kFirstAscii;
    std::uint32_t symbol = symbolFor(c);
    for (std::size_t k = 0; k < std::size(FontAtlas::kSymbols); ++k) {
        if (FontAtlas::kSymbols[k] == symbol)
            return FontAtlas::kLatin1Count + static_cast<int>(k);
    }
    return kNoGlyph;
}

}

std::uint32_t nextCodepoint(std::string_view text, std::size_t& i)
{
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    std::uint8_t lead = byte(i++);
    if (lead < 0x80)
        return lead;
    int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0)
        return '?';
    std::uint32_t code = lead & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80)
            return '?';
        code = (code << 6) | (byte(i++) & 0x3Fu);
    }
    return code;
}

namespace {

// One glyph's distance field as stb_truetype measures it, before packing.
struct GlyphField {
    std::vector<unsigned char> distances;
    int width { 0 };
    int height { 0 };
    int xoff { 0 };
    int yoff { 0 };
    float advance { 0 };
};

GlyphField measureGlyph(const stbtt_fontinfo& info, float scale, int c)
{
    GlyphField field;
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
    field.advance = static_cast<float>(advance) * scale;
    unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, c, FontAtlas::kSpread, kEdgeValue, kEdgeValue / static_cast<float>(FontAtlas::kSpread),
        &field.width, &field.height, &field.xoff, &field.yoff);
    if (sdf) {
        field.distances.assign(sdf, sdf + field.width * field.height);
        stbtt_FreeSDF(sdf, nullptr);
    }
    return field;
}

// Each texel of a distance field measures itself against every edge of its glyph, which makes the bake the
// slowest step of a start; the glyphs are independent (stb_truetype only reads the font), so they are measured
// on a few threads at once. Which thread measures which glyph changes nothing in the result.
std::vector<GlyphField> measureGlyphs(const stbtt_fontinfo& info, float scale)
{
    std::vector<GlyphField> fields(FontAtlas::kGlyphCount);
    std::atomic<int> next { 0 };
    auto work = [&] {
        for (int index = next++; index < FontAtlas::kGlyphCount; index = next++) {
            std::uint32_t c = FontAtlas::codepointAt(index);
            // A symbol the font lacks stays empty and draws as '?'.
            bool wanted = isBaked(c) || (index >= FontAtlas::kLatin1Count && stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0);
            if (wanted)
                fields[static_cast<std::size_t>(index)] = measureGlyph(info, scale, static_cast<int>(c));
        }
    };
    const unsigned helpers = engine::helperThreads(3);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    return fields;
}

}

engine::Result<BakedFont> FontAtlas::bake(std::span<const unsigned char> ttf, float bakedPixelHeight)
{
    stbtt_fontinfo info;
    int offset = ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset))
        return engine::Error { "not a TrueType font" };
    BakedFont font;
    font.bakedHeight = bakedPixelHeight;
    float scale = stbtt_ScaleForPixelHeight(&info, bakedPixelHeight);
    std::vector<GlyphField> fields = measureGlyphs(info, scale);
    font.bitmap.assign(static_cast<std::size_t>(kAtlasSize * kAtlasSize), 0);
    font.glyphs.assign(kGlyphCount, GlyphQuad {});
    // Shelf packing: glyphs left to right in rows as tall as the tallest glyph of the row.
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    float inv = 1.0f / static_cast<float>(kAtlasSize);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const GlyphField& field = fields[i];
        GlyphQuad& glyph = font.glyphs[i];
        glyph.advance = field.advance;
        int w = field.width;
        int h = field.height;
        if (field.distances.empty())
            continue; // blank glyphs (space) only advance
        if (x + w > kAtlasSize) {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        if (y + h > kAtlasSize)
            return engine::Error { "its glyphs do not fit a " + std::to_string(kAtlasSize) + " x " + std::to_string(kAtlasSize) + " atlas" };
        for (int row = 0; row < h; ++row) {
            auto from = field.distances.begin() + row * w;
            std::copy(from, from + w, font.bitmap.begin() + static_cast<std::ptrdiff_t>((y + row) * kAtlasSize + x));
        }
        glyph.u0 = static_cast<float>(x) * inv;
        glyph.v0 = static_cast<float>(y) * inv;
        glyph.u1 = static_cast<float>(x + w) * inv;
        glyph.v1 = static_cast<float>(y + h) * inv;
        glyph.x0 = static_cast<float>(field.xoff);
        glyph.y0 = static_cast<float>(field.yoff);
        glyph.x1 = static_cast<float>(field.xoff + w);
        glyph.y1 = static_cast<float>(field.yoff + h);
        x += w + 1;
        rowHeight = std::max(rowHeight, h);
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font.ascent = static_cast<float>(ascent) * scale;
    font.lineHeight = static_cast<float>(ascent - descent + gap) * scale;
    font.width = font.height = kAtlasSize;
    return font;
}

namespace {

std::vector<unsigned char> readFontFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}

engine::Result<BakedFont> FontAtlas::bakeFile(const std::string& path, float bakedPixelHeight)
{
    auto baked = bake(readFontFile(path), bakedPixelHeight);
    if (!baked)
        return engine::Error { "Font " + path + " could not be read (" + baked.error() + "); text is not drawn" };
    return baked;
}

bool FontAtlas::load(const std::string& path, float bakedPixelHeight)
{
    auto baked = bakeFile(path, bakedPixelHeight);
    if (!baked) {
        engine::Log::warning(baked.error());
        return false;
    }
    m_font = std::move(*baked);
    return true;
}

FontAtlas::CachedLoad FontAtlas::loadCached(const std::string& path, const std::filesystem::path& cacheDir, float bakedPixelHeight)
{
    std::vector<unsigned char> ttf = readFontFile(path);
    std::uint64_t key = FontAtlasCache::key(ttf, bakedPixelHeight);
    std::filesystem::path file = FontAtlasCache::fileFor(cacheDir, key);
    std::vector<std::string> warnings;
    std::error_code error;
    if (!ttf.empty() && std::filesystem::exists(file, error)) {
        auto cached = FontAtlasCache::read(file, key);
        if (cached)
            return { std::move(*cached), {} };
        warnings.push_back("Font cache not used, baking again: " + cached.error());
    }
    auto baked = bake(ttf, bakedPixelHeight);
    if (!baked)
        return { engine::Error { "Font " + path + " could not be read (" + baked.error() + "); text is not drawn" }, std::move(warnings) };
    if (auto stored = FontAtlasCache::write(file, *baked, key); !stored)
        warnings.push_back("Font cache not written: " + stored.error());
    return { std::move(baked), std::move(warnings) };
}

bool FontAtlas::load(const std::string& path, const std::filesystem::path& cacheDir, float bakedPixelHeight)
{
    CachedLoad loaded = loadCached(path, cacheDir, bakedPixelHeight);
    for (const std::string& warning : loaded.warnings)
        engine::Log::warning(warning);
    if (!loaded.font) {
        engine::Log::warning(loaded.font.error());
        return false;
    }
    m_font = std::move(*loaded.font);
    return true;
}

const GlyphQuad& FontAtlas::glyph(std::uint32_t codepoint) const
{
    static const GlyphQuad none {};
    if (m_font.glyphs.size() != static_cast<std::size_t>(kGlyphCount))
        return none;
    int slot = slotOf(codepoint);
    if (slot == kZeroWidth)
        return none;
    // A symbol slot the font had no glyph for is empty: it draws as '?' like any character not baked.
    if (slot == kNoGlyph || m_font.glyphs[static_cast<std::size_t>(slot)].advance <= 0)
        slot = '?' - kFirstAscii;
    return m_font.glyphs[static_cast<std::size_t>(slot)];
}

float FontAtlas::measure(std::string_view text, float size) const
{
    float width = 0;
    for (std::size_t i = 0; i < text.size();)
        width += advance(nextCodepoint(text, i), size);
    return width;
}

void FontAtlas::layout(std::string_view text, float size, float maxWidth, bool wrap, std::vector<TextLine>& lines) const
{
    lines.clear();
    std::size_t lineStart = 0;
    std::size_t lastBreak = std::string_view::npos; // byte index of the space that ends the last word that fits
    float width = 0;
    float widthAtBreak = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t at = i;
        std::uint32_t c = nextCodepoint(text, i);
        if (c == '\n') {
            lines.push_back({ lineStart, at, width });
            lineStart = i;
            width = 0;
            lastBreak = std::string_view::npos;
            continue;
        }
        float w = advance(c, size);
        if (c == ' ') {
            lastBreak = at;
            widthAtBreak = width;
        } else if (wrap && width + w > maxWidth && lastBreak != std::string_view::npos) {
            lines.push_back({ lineStart, lastBreak, widthAtBreak });
            lineStart = lastBreak + 1;
            width = measure(text.substr(lineStart, i - lineStart), size);
            lastBreak = std::string_view::npos;
            continue;
        }
        width += w;
    }
    lines.push_back({ lineStart, text.size(), width });
}

bool FontAtlas::linesFit(const std::vector<TextLine>& lines, float size, glm::vec2 box) const
{
    // A hundredth of a pixel of slack: a box made to the measure of its text must take it.
    constexpr float kSlack = 0.01f;
    float height = m_font.lineHeight * size / m_font.bakedHeight * static_cast<float>(lines.size());
    if (height > box.y + kSlack)
        return false;
    for (const TextLine& line : lines) {
        if (line.width > box.x + kSlack)
            return false;
    }
    return true;
}

FontAtlas::Fitted FontAtlas::fit(std::string_view text, float size, float minSize, glm::vec2 box, bool wrap, std::vector<TextLine>& lines) const
{
    layout(text, size, box.x, wrap, lines);
    if (linesFit(lines, size, box) || minSize >= size)
        return { size, linesFit(lines, size, box) };
    layout(text, minSize, box.x, wrap, lines);
    if (!linesFit(lines, minSize, box))
        return { minSize, false };
    // Fitting is monotonic in the size for one box: halve the range between a size that fits and one that
    // does not until it is a tenth of a pixel wide.
    float good = minSize;
    float bad = size;
    while (bad - good > 0.1f) {
        float mid = (good + bad) * 0.5f;
        layout(text, mid, box.x, wrap, lines);
        if (linesFit(lines, mid, box))
            good = mid;
        else
            bad = mid;
    }
    layout(text, good, box.x, wrap, lines);
    return { good, true };
}

}
