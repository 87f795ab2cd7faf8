// ContactSheet: many pictures of the game in one image, each shrunk to a thumbnail in a grid with its name
// printed under it (QA's overview of every screen a player meets).
//
// Pictures are shrunk as they are added (a box filter), so a sheet of fifty screens holds fifty thumbnails,
// not fifty frames. Names are drawn from the font atlas on the CPU (its distance field at a threshold), in
// the atlas's characters; a name longer than its cell is cut at the cell's edge.
#pragma once

#include "FontAtlas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

class ContactSheet {
public:
    ContactSheet(int columns, int thumbWidth, int thumbHeight);

    // A picture (RGBA, top row first) and its name.
    void add(const std::string& name, const std::vector<std::uint8_t>& rgba, int width, int height);
    std::size_t size() const { return m_cells.size(); }
    // The whole sheet (RGBA, top row first) with the names drawn in `font`; its size in width, height.
    std::vector<std::uint8_t> compose(const FontAtlas& font, int& width, int& height) const;

private:
    struct Cell {
        std::string name;
        std::vector<std::uint8_t> thumb;
    };
    void drawName(std::vector<std::uint8_t>& sheet, int sheetWidth, const FontAtlas& font, const std::string& name, int left, int baseline) const;

    int m_columns;
    int m_thumbWidth;
    int m_thumbHeight;
    std::vector<Cell> m_cells;
};

}
