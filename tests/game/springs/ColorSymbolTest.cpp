// Every spring colour has a shape of its own, so colours can be told apart without seeing colour.
#include "game/springs/ColorOption.h"
#include "game/springs/ColorSymbol.h"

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
