// FontAtlas: one TTF font baked once into a single-channel texture of signed distances, with the metrics to
// lay out text.
//
// Glyphs cover printable ASCII (the game's texts); any other character draws as '?'. Each texel holds the distance
// to the glyph's outline (0.5 on the edge, larger inside) over a spread of kSpread baked pixels, so one small
// texture draws crisp text at every size and an outline is only a second threshold. Layout breaks lines at
// '\n' and, when wrapping, between words; a word longer than the width stays whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

struct GlyphQuad {
    // Texture coordinates, 0..1.
    float u0, v0, u1, v1;
    // Offsets from the pen at the baseline in baked pixels, y down as in the font.
    float x0, y0, x1, y1;
    float advance;
};

struct TextLine {
    std::size_t begin;
    std::size_t end;
    float width; // at the requested size
};

class FontAtlas {
public:
    static constexpr int kFirstAscii = 32;
    static constexpr int kLastLatin1 = 255;
    // Baked pixels from the outline to where the distance field saturates (also the widest outline).
    static constexpr int kSpread = 6;

    // Reads and bakes the font; false (and a warning naming the file) when it cannot.
    bool load(const std::string& path, float bakedPixelHeight = 36);
    bool loaded() const { return !m_bitmap.empty(); }
    const std::vector<std::uint8_t>& bitmap() const { return m_bitmap; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    float bakedHeight() const { return m_baked; }
    float ascent() const { return m_ascent; }
    float lineHeight() const { return m_lineHeight; }

    const GlyphQuad& glyph(std::uint32_t codepoint) const;
    float advance(std::uint32_t codepoint, float size) const { return glyph(codepoint).advance * size / m_baked; }
    float measure(std::string_view text, float size) const;
    // Fills lines (cleared first; its storage is reused) for text at `size` pixels within maxWidth.
    void layout(std::string_view text, float size, float maxWidth, bool wrap, std::vector<TextLine>& lines) const;

private:
    std::vector<std::uint8_t> m_bitmap;
    std::vector<GlyphQuad> m_glyphs;
    int m_width { 0 };
    int m_height { 0 };
    float m_baked { 36 };
    float m_ascent { 0 };
    float m_lineHeight { 0 };
};

// Decodes one UTF-8 character at text[i] and moves i past it; malformed bytes read as '?'.
std::uint32_t nextCodepoint(std::string_view text, std::size_t& i);

}
