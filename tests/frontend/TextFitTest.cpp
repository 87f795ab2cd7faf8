// How a text sits in its box: the size it keeps when it fits, the wrap and the shrink when it does not, and
// the floor below which it runs over (for the screen audit to report) instead of being cut.
#include "frontend/FontAtlas.h"
#include "frontend/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}

TEST(TextFit, KeepsItsSizeWrapsThenShrinksDownToTheFloor)
{
    const FontAtlas& font = shippedFont();
    ASSERT_TRUE(font.loaded());
    const float line = font.lineHeight() / font.bakedHeight(); // line height per pixel of size
    const float wordsWide = font.measure("Continue for a video", 50);
    struct Case {
        const char* name;
        const char* text;
        glm::vec2 box;
        float size, floor;
        // What comes out: the size (0: below the starting size, above the floor), whether it fits, the lines.
        float expectedSize;
        bool fits;
        std::size_t lines;
    };
    const Case cases[] = {
        { "fits as it is", "Continue for a video", { wordsWide + 1, 50 * line + 1 }, 50, 30, 50, true, 1 },
        { "wraps onto two lines in a tall box", "Continue for a video", { wordsWide * 0.7f, 50 * line * 2 + 1 }, 50, 30, 50, true, 2 },
        { "shrinks in a box one line high", "Continue for a video", { wordsWide * 0.8f, 50 * line + 1 }, 50, 30, 0, true, 1 },
        { "a long word shrinks instead of sticking out", "Supercalifragilistic", { 200, 200 }, 80, 20, 0, true, 1 },
        { "stops at the floor and says it does not fit", "Continue for a video", { 60, 20 }, 50, 30, 30, false, 0 },
        { "a floor above the size keeps the size", "Play", { 10, 10 }, 40, 60, 40, false, 0 },
    };
    std::vector<TextLine> lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontAtlas::Fitted fitted = font.fit(c.text, c.size, c.floor, c.box, true, lines);
        EXPECT_EQ(fitted.fits, c.fits);
        if (c.expectedSize > 0)
            EXPECT_FLOAT_EQ(fitted.size, c.expectedSize);
        else {
            EXPECT_LT(fitted.size, c.size);
            EXPECT_GT(fitted.size, c.floor);
            // The largest size that fits: a tenth of a pixel more and it would not.
            std::vector<TextLine> bigger;
            font.layout(c.text, fitted.size + 0.2f, c.box.x, true, bigger);
            EXPECT_FALSE(font.linesFit(bigger, fitted.size + 0.2f, c.box));
        }
        if (c.fits) {
            EXPECT_TRUE(font.linesFit(lines, fitted.size, c.box)) << "what it says fits does";
            EXPECT_EQ(lines.size(), c.lines);
        }
    }
}
