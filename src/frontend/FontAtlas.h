// FontAtlas: one TTF font baked once into a single-channel texture of signed distances, with the metrics to
// lay out text.
//
// Glyphs cover printable ASCII (the game's texts) and a few symbols; the emoji that notification titles carry
// draw as the nearest symbol (a star, a heart) and their presentation selectors take no room; any other
// character draws as '?'. Each texel holds the distance
// to the glyph's outline (0.5 on the edge, larger inside) over a spread of kSpread baked pixels, so one small
// texture draws crisp text at every size and an outline is only a second threshold. The bake is the slow part
// of a start, so its glyphs are measured on several threads and the result can be kept in the user's cache
// (FontAtlasCache). Layout breaks lines at '\n' and, when wrapping, between words; a word longer than the
// width stays whole.
#pragma once

#include "engine/Result.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <span>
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

// What a bake makes: the distance-field texture, one quad per character from kFirstAscii to kLastLatin1 and
// then one per symbol of FontAtlas::kSymbols, and the metrics. The atlas cache stores exactly this.
struct BakedFont {
    int width { 0 };
    int height { 0 };
    float bakedHeight { 36 };
    float ascent { 0 };
    float lineHeight { 0 };
    std::vector<GlyphQuad> glyphs;
    std::vector<std::uint8_t> bitmap;
};

class FontAtlas {
public:
    static constexpr int kFirstAscii = 32;
    static constexpr int kLastLatin1 = 255;
    static constexpr int kLatin1Count = kLastLatin1 - kFirstAscii + 1;
    // Baked after Latin-1: black star, black heart.
    static constexpr std::uint32_t kSymbols[] = { 0x2605, 0x2665 };
    static constexpr int kGlyphCount = kLatin1Count + static_cast<int>(std::size(kSymbols));
    // The character glyph slot `index` holds.
    static constexpr std::uint32_t codepointAt(int index)
    {
        return index < kLatin1Count ? static_cast<std::uint32_t>(index + kFirstAscii) : kSymbols[static_cast<std::size_t>(index - kLatin1Count)];
    }
    // Baked pixels from the outline to where the distance field saturates (also the widest outline).
    static constexpr int kSpread = 6;
    static constexpr float kDefaultHeight = 36;

    // Reads and bakes the font; false (and a warning naming the file) when it cannot.
    bool load(const std::string& path, float bakedPixelHeight = kDefaultHeight);
    // The same, through the bake cache in cacheDir: a bake made earlier from the same font bytes with the same
    // parameters is read back instead of baked again, and a new bake is stored there. A cache that is missing,
    // damaged or unwritable costs a warning and a bake, never the text.
    bool load(const std::string& path, const std::filesystem::path& cacheDir, float bakedPixelHeight = kDefaultHeight);
    // What that load does, without logging, so it can run on another thread: the font (or why there is none)
    // and the warnings to log about the cache.
    struct CachedLoad {
        engine::Result<BakedFont> font;
        std::vector<std::string> warnings;
    };
    static CachedLoad loadCached(const std::string& path, const std::filesystem::path& cacheDir, float bakedPixelHeight = kDefaultHeight);
    // Reads and bakes a font file, without logging; the error names the file and what was wrong.
    static engine::Result<BakedFont> bakeFile(const std::string& path, float bakedPixelHeight = kDefaultHeight);
    // Bakes font file bytes; the error says what was wrong with them.
    static engine::Result<BakedFont> bake(std::span<const unsigned char> ttf, float bakedPixelHeight = kDefaultHeight);
    void assign(BakedFont baked) { m_font = std::move(baked); }

    bool loaded() const { return !m_font.bitmap.empty(); }
    const BakedFont& baked() const { return m_font; }
    const std::vector<std::uint8_t>& bitmap() const { return m_font.bitmap; }
    int width() const { return m_font.width; }
    int height() const { return m_font.height; }
    float bakedHeight() const { return m_font.bakedHeight; }
    float ascent() const { return m_font.ascent; }
    float lineHeight() const { return m_font.lineHeight; }

    const GlyphQuad& glyph(std::uint32_t codepoint) const;
    float advance(std::uint32_t codepoint, float size) const { return glyph(codepoint).advance * size / m_font.bakedHeight; }
    float measure(std::string_view text, float size) const;
    // Fills lines (cleared first; its storage is reused) for text at `size` pixels within maxWidth.
    void layout(std::string_view text, float size, float maxWidth, bool wrap, std::vector<TextLine>& lines) const;
    // How text sits in a box of `box` pixels: at `size` when its lines fit, else at the largest size down to
    // `minSize` at which they do (to a tenth of a pixel), else at `minSize` with `fits` false. `lines` holds
    // the lines at the size chosen.
    struct Fitted {
        float size;
        bool fits;
    };
    Fitted fit(std::string_view text, float size, float minSize, glm::vec2 box, bool wrap, std::vector<TextLine>& lines) const;
    // Whether lines laid out at `size` stand inside the box.
    bool linesFit(const std::vector<TextLine>& lines, float size, glm::vec2 box) const;

private:
    BakedFont m_font;
};

// Decodes one UTF-8 character at text[i] and moves i past it; malformed bytes read as '?'.
std::uint32_t nextCodepoint(std::string_view text, std::size_t& i);

}
