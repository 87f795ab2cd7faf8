#include "FontAtlas.h"

#include "engine/Log.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>

namespace frontend {

namespace {

constexpr int kAtlasSize = 512;
// The distance field's value on the outline (of 255).
constexpr unsigned char kEdgeValue = 128;
constexpr int kGlyphCount = FontAtlas::kLastLatin1 - FontAtlas::kFirstAscii + 1;

// Distance fields are the slow part of the start (each texel measures its distance to every edge), so only
// printable ASCII, which every text of the game is written in, is baked; the rest of Latin-1 draws as '?'.
bool isBaked(std::uint32_t c)
{
    return c >= 32 && c < 127;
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

bool FontAtlas::load(const std::string& path, float bakedPixelHeight)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        engine::Log::warning("Font {0} could not be read; text is not drawn", path);
        return false;
    }
    m_baked = bakedPixelHeight;
    float scale = stbtt_ScaleForPixelHeight(&info, bakedPixelHeight);
    std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(kAtlasSize * kAtlasSize));
    m_glyphs.assign(kGlyphCount, GlyphQuad {});
    // Shelf packing: glyphs left to right in rows as tall as the tallest glyph of the row.
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    float inv = 1.0f / static_cast<float>(kAtlasSize);
    for (int c = kFirstAscii; c <= kLastLatin1; ++c) {
        if (!isBaked(static_cast<std::uint32_t>(c)))
            continue;
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
        GlyphQuad& glyph = m_glyphs[static_cast<std::size_t>(c - kFirstAscii)];
        glyph.advance = static_cast<float>(advance) * scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, c, kSpread, kEdgeValue, kEdgeValue / static_cast<float>(kSpread), &w, &h, &xoff, &yoff);
        if (!sdf)
            continue; // blank glyphs (space) only advance
        if (x + w > kAtlasSize) {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        if (y + h > kAtlasSize) {
            stbtt_FreeSDF(sdf, nullptr);
            engine::Log::warning("Font {0} did not fit its atlas", path);
            return false;
        }
        for (int row = 0; row < h; ++row) {
            std::copy(sdf + row * w, sdf + (row + 1) * w, bitmap.begin() + static_cast<std::ptrdiff_t>((y + row) * kAtlasSize + x));
        }
        stbtt_FreeSDF(sdf, nullptr);
        glyph.u0 = static_cast<float>(x) * inv;
        glyph.v0 = static_cast<float>(y) * inv;
        glyph.u1 = static_cast<float>(x + w) * inv;
        glyph.v1 = static_cast<float>(y + h) * inv;
        glyph.x0 = static_cast<float>(xoff);
        glyph.y0 = static_cast<float>(yoff);
        glyph.x1 = static_cast<float>(xoff + w);
        glyph.y1 = static_cast<float>(yoff + h);
        x += w + 1;
        rowHeight = std::max(rowHeight, h);
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    m_ascent = static_cast<float>(ascent) * scale;
    m_lineHeight = static_cast<float>(ascent - descent + gap) * scale;
    m_bitmap = std::move(bitmap);
    m_width = m_height = kAtlasSize;
    return true;
}

const GlyphQuad& FontAtlas::glyph(std::uint32_t codepoint) const
{
    static const GlyphQuad none {};
    if (m_glyphs.empty())
        return none;
    std::uint32_t c = isBaked(codepoint) ? codepoint : '?';
    return m_glyphs[c - kFirstAscii];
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

}
