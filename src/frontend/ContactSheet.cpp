/*
 * Collects named pictures as fixed-size RGBA thumbnails and lays them out in a grid on request.
 * add() does the shrinking and keeps only the result, so compose() just fills a background, copies
 * thumbnails row by row and has drawName() blend each name into the strip below. Cells fill left
 * to right, then downwards, in the order they were added. compose() changes nothing in the object,
 * so it can be called again after more pictures arrive.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

constexpr int kGap = 16;
constexpr int kNameHeight = 34;
constexpr float kNameSize = 22;
constexpr std::uint8_t kBackground[3] = { 30, 32, 40 };

}

// Sizes of at least 1 keep the divisions by column count and thumbnail size below valid.
ContactSheet::ContactSheet(int columns, int thumbWidth, int thumbHeight)
    : m_columns(std::max(columns, 1))
    , m_thumbWidth(std::max(thumbWidth, 1))
    , m_thumbHeight(std::max(thumbHeight, 1))
{
}

void ContactSheet::add(const std::string& name, const std::vector<std::uint8_t>& rgba, int width, int height)
{
    // The thumbnail starts as zeros and stays so when the picture is empty or its buffer is too
    // short. The cell is still added, so the name keeps its place in the grid.
    Cell cell { name, std::vector<std::uint8_t>(static_cast<std::size_t>(m_thumbWidth * m_thumbHeight * 4), 0) };
    if (width > 0 && height > 0 && rgba.size() >= static_cast<std::size_t>(width * height * 4)) {
        // Each thumbnail pixel is the mean of the picture's pixels it covers.
        for (int ty = 0; ty < m_thumbHeight; ++ty) {
            int y0 = ty * height / m_thumbHeight;
            // Shrinking 100 rows to 40, thumbnail row 1 covers source rows 2 to 4. When enlarging,
            // the span could be empty, so it takes at least one row, which also keeps count above
            // zero.
            int y1 = std::max(y0 + 1, (ty + 1) * height / m_thumbHeight);
            for (int tx = 0; tx < m_thumbWidth; ++tx) {
                int x0 = tx * width / m_thumbWidth;
                int x1 = std::max(x0 + 1, (tx + 1) * width / m_thumbWidth);
                unsigned sum[3] = { 0, 0, 0 };
                for (int y = y0; y < y1; ++y) {
                    for (int x = x0; x < x1; ++x) {
                        const std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
                        sum[0] += p[0];
                        sum[1] += p[1];
                        sum[2] += p[2];
                    }
                }
                auto count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
                std::uint8_t* out = &cell.thumb[static_cast<std::size_t>((ty * m_thumbWidth + tx) * 4)];
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<std::uint8_t>(sum[c] / count);
                // Source alpha is ignored; a filled thumbnail is always opaque.
                out[3] = 255;
            }
        }
    }
    m_cells.push_back(std::move(cell));
}

std::vector<std::uint8_t> ContactSheet::compose(const FontAtlas& font, int& width, int& height) const
{
    // Rounds up so that a partly filled row counts: 7 cells in 3 columns give (7 + 2) / 3 = 3
    // rows.
    int rows = static_cast<int>((m_cells.size() + static_cast<std::size_t>(m_columns) - 1) / static_cast<std::size_t>(m_columns));
    int cellWidth = m_thumbWidth + kGap;
    int cellHeight = m_thumbHeight + kNameHeight + kGap;
    // Each cell carries the gap on its right, and the extra one is the left margin: 2 columns of
    // 100 give 2 * 116 + 16 = 248.
    width = m_columns * cellWidth + kGap;
    // An empty sheet still gets the height of one row.
    height = std::max(rows, 1) * cellHeight + kGap;
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(width * height * 4));
    for (std::size_t i = 0; i < sheet.size(); i += 4) {
        sheet[i] = kBackground[0];
        sheet[i + 1] = kBackground[1];
        sheet[i + 2] = kBackground[2];
        sheet[i + 3] = 255;
    }
    for (std::size_t n = 0; n < m_cells.size(); ++n) {
        int left = kGap + static_cast<int>(n % static_cast<std::size_t>(m_columns)) * cellWidth;
        int top = kGap + static_cast<int>(n / static_cast<std::size_t>(m_columns)) * cellHeight;
        for (int y = 0; y < m_thumbHeight; ++y) {
            const std::uint8_t* from = &m_cells[n].thumb[static_cast<std::size_t>(y * m_thumbWidth * 4)];
            std::copy(from, from + m_thumbWidth * 4, &sheet[static_cast<std::size_t>(((top + y) * width + left) * 4)]);
        }
        // The baseline sits 10 pixels above the bottom of the name strip, leaving room for
        // descenders. Without a loaded font the sheet has pictures only.
        if (font.loaded())
            drawName(sheet, width, font, m_cells[n].name, left, top + m_thumbHeight + kNameHeight - 10);
    }
    return sheet;
}

void ContactSheet::drawName(std::vector<std::uint8_t>& sheet, int sheetWidth, const FontAtlas& font, const std::string& name, int left,
    int baseline) const
{
    // Glyph offsets and advances are in pixels at the baked height, so this one factor converts
    // them all.
    const float scale = kNameSize / font.bakedHeight();
    const int right = left + m_thumbWidth;
    const int sheetHeight = static_cast<int>(sheet.size() / 4) / sheetWidth;
    float pen = static_cast<float>(left);
    for (std::size_t i = 0; i < name.size();) {
        // nextCodepoint() moves i past the bytes it read, which is why the loop has no increment.
        const GlyphQuad& g = font.glyph(nextCodepoint(name, i));
        int x0 = static_cast<int>(std::floor(pen + g.x0 * scale));
        int x1 = static_cast<int>(std::ceil(pen + g.x1 * scale));
        int y0 = static_cast<int>(std::floor(static_cast<float>(baseline) + g.y0 * scale));
        int y1 = static_cast<int>(std::ceil(static_cast<float>(baseline) + g.y1 * scale));
        // A blank glyph such as a space has y0 equal to y1, because the baseline is a whole
        // number. The loop is then skipped, and with it the division by the glyph's zero height.
        for (int y = std::max(y0, 0); y < std::min(y1, sheetHeight); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, right); ++x) {
                // Where this pixel falls in the glyph's cell of the atlas, and how far inside the outline it is.
                float u = g.u0 + (g.u1 - g.u0) * ((static_cast<float>(x) + 0.5f - (pen + g.x0 * scale)) / ((g.x1 - g.x0) * scale));
                float v = g.v0 + (g.v1 - g.v0) * ((static_cast<float>(y) + 0.5f - (static_cast<float>(baseline) + g.y0 * scale)) / ((g.y1 - g.y0) * scale));
                int ax = std::clamp(static_cast<int>(u * static_cast<float>(font.width())), 0, font.width() - 1);
                int ay = std::clamp(static_cast<int>(v * static_cast<float>(font.height())), 0, font.height() - 1);
                float field = font.bitmap()[static_cast<std::size_t>(ay * font.width() + ax)] / 255.0f;
                // The outline lies near 0.5 in the field. The factor 6 makes a narrow soft edge:
                // about 0.42 and below gives no cover, about 0.58 and above gives full cover.
                float cover = std::clamp((field - 0.5f) * 6.0f + 0.5f, 0.0f, 1.0f);
                std::uint8_t* p = &sheet[static_cast<std::size_t>((y * sheetWidth + x) * 4)];
                // Moves each colour channel towards light grey 235 by the cover; alpha keeps its
                // value.
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<std::uint8_t>(static_cast<float>(p[c]) + (235.0f - static_cast<float>(p[c])) * cover);
            }
        }
        pen += g.advance * scale;
    }
}

}
