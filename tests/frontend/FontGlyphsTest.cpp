// Which glyph each character of a text draws with: ASCII as itself, the emoji of notification titles as the
// baked star or heart, their presentation selectors as nothing, anything else as '?'.
#include "frontend/FontAtlas.h"
#include "frontend/Renderer.h"

#include <gtest/gtest.h>

#include <string>

using namespace frontend;

namespace {

const FontAtlas& shippedFont()
{
    static const FontAtlas font = [] {
        FontAtlas atlas;
        auto baked = FontAtlas::bakeFile(Renderer::defaultFontPath());
        EXPECT_TRUE(baked) << (baked ? "" : baked.error());
        if (baked)
            atlas.assign(std::move(*baked));
        return atlas;
    }();
    return font;
}

bool sameGlyph(const GlyphQuad& a, const GlyphQuad& b)
{
    return a.u0 == b.u0 && a.v0 == b.v0 && a.u1 == b.u1 && a.v1 == b.v1 && a.advance == b.advance;
}

TEST(FontGlyphs, EmojiDrawAsTheirBakedSymbolAndSelectorsTakeNoRoom)
{
    const FontAtlas& font = shippedFont();
    ASSERT_TRUE(font.loaded());
    const GlyphQuad& question = font.glyph('?');
    const GlyphQuad& star = font.glyph(0x2605);
    const GlyphQuad& heart = font.glyph(0x2665);
    ASSERT_GT(star.advance, 0) << "the font has a star";
    ASSERT_GT(heart.advance, 0) << "the font has a heart";
    EXPECT_FALSE(sameGlyph(star, question));
    EXPECT_FALSE(sameGlyph(heart, question));
    EXPECT_FALSE(sameGlyph(star, heart));

    struct Case {
        std::uint32_t codepoint;
        const GlyphQuad* drawsAs;
    } cases[] = {
        { 'A', &font.glyph('A') },
        { 0x1F31F, &star }, // glowing star
        { 0x2B50, &star },
        { 0x2764, &heart },
        { 0x4E2D, &question }, // a character the font was not baked for
        { 0x00E9, &question }, // Latin-1 beyond ASCII is not baked either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codepoint);
        EXPECT_TRUE(sameGlyph(font.glyph(c.codepoint), *c.drawsAs));
    }
    EXPECT_EQ(font.glyph(0xFE0F).advance, 0) << "the emoji presentation selector only shapes the heart before it";
}

TEST(FontGlyphs, ANotificationTitleMeasuresAsItsSymbolsDo)
{
    const FontAtlas& font = shippedFont();
    ASSERT_TRUE(font.loaded());
    // "❤️ Free" with the selector, and with the plain heart.
    EXPECT_EQ(font.measure("\xE2\x9D\xA4\xEF\xB8\x8F Free", 40), font.measure("\xE2\x99\xA5 Free", 40));
    EXPECT_EQ(font.measure("\xF0\x9F\x8C\x9F Daily", 40), font.measure("\xE2\x98\x85 Daily", 40));
}

}
