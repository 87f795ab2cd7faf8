// Every spring colour has a shape of its own, so colours can be told apart without seeing colour, and the shape
// goes with its spring.
#include "support/ShippedGame.h"

#include "content/AutoplayBot.h"
#include "content/GameScenes.h"
#include "game/springs/ColorOption.h"
#include "game/springs/ColorSymbol.h"
#include "game/springs/SpringController.h"

#include "engine/World.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

TEST(ColorSymbols, EveryColourHasItsOwnShapeAndOtherNamesNone)
{
    std::set<std::pair<int, std::string>> seen;
    for (ColorOption option : kAllColorOptions) {
        ColorSymbol::Shape shape {};
        ASSERT_TRUE(ColorSymbol::shapeFor(colorName(option), shape)) << colorName(option);
        bool fresh = seen.insert({ static_cast<int>(shape.shape), shape.sprite }).second;
        EXPECT_TRUE(fresh) << colorName(option) << " shares its shape";
    }
    ColorSymbol::Shape none {};
    for (const char* name : { "", "green", "Grey", " Red" })
        EXPECT_FALSE(ColorSymbol::shapeFor(name, none)) << '"' << name << '"';
}

}

// Through a whole level of merges, no badge is ever drawn without its spring: a frame that clears springs
// takes their badges too.
TEST(ColorSymbols, NoBadgeIsShownAloneWhenItsSpringIsCleared)
{
    testsupport::ShippedGame game;
    game.prepareAtLevel(3);
    game.open(content::kMainGamePlayScene);
    content::AutoplayBot bot(game.runner());
    int merges = 0;
    int springsBefore = static_cast<int>(game.world().findObjectsOfType<SpringController>().size());
    for (int frame = 0; frame < 60 * 90 && !game.world().find("Win"); ++frame) {
        if (frame % 12 == 0)
            bot.act();
        game.step();
        int springs = static_cast<int>(game.world().findObjectsOfType<SpringController>().size());
        merges += springs < springsBefore ? 1 : 0;
        springsBefore = springs;
        for (ColorSymbol* badge : game.world().findObjectsOfType<ColorSymbol>()) {
            bool shown = badge->glyph && badge->glyph->color.a > 0;
            ASSERT_FALSE(shown && (!badge->target || badge->target->isDestroying())) << "frame " << frame << ": a " << badge->colorName
                                                                                      << " badge stands alone";
        }
    }
    EXPECT_TRUE(game.world().find("Win")) << "the level was played to its end";
    EXPECT_GT(merges, 0);
}
