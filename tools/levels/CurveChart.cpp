/*
 * Draws the chart in memory and saves it as a PNG. drawCurve loads the font, lets a Frame turn
 * levels and rates into pixel positions, and paints on one Canvas from back to front: band, axes,
 * target line, measured dots, then text and legend. Later layers cover earlier ones, so the order
 * of the calls decides what stays visible. Everything reaches the pixels through Canvas::blend,
 * which clips at the picture's edge.
 */
#include "CurveChart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <stb_image_write.h>
#include <stb_truetype.h>

namespace levels {

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 800;
// The plot's frame inside the picture.
constexpr int kLeft = 110;
// With kLeft this makes a plot 1450 pixels wide; kTop and kBottom make it 600 high, so one
// percentage point is 6 pixels.
constexpr int kRight = 1560;
constexpr int kTop = 120;
// Pixel rows count downwards, so the bottom of the plot has the larger number.
constexpr int kBottom = 720;
// Half the band's height as a rate: 0.10 is 60 pixels on either side of the target. The legend's
// "within 10 points" is fixed text and has to change with it.
constexpr double kBand = 0.10;

// Channels run from 0 to 1; blend scales them to bytes.
struct Colour {
    float r, g, b;
};

constexpr Colour kPaper { 1, 1, 1 };
constexpr Colour kInk { 0.12f, 0.12f, 0.2f };
constexpr Colour kGrid { 0.88f, 0.89f, 0.92f };
constexpr Colour kBandColour { 0.86f, 0.93f, 0.86f };
constexpr Colour kTargetColour { 0.15f, 0.5f, 0.2f };
constexpr Colour kMeasuredColour { 0.2f, 0.4f, 0.85f };
constexpr Colour kHardColour { 0.85f, 0.2f, 0.25f };

// RGBA bytes, row by row from the top. All bytes start at 255, which is opaque white.
class Canvas {
public:
    Canvas()
        : m_pixels(static_cast<std::size_t>(kWidth * kHeight * 4), 255)
    {
    }

    // Blends `colour` over pixel (x, y) by `coverage` (0..1).
    void blend(int x, int y, Colour colour, float coverage)
    {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || coverage <= 0)
            return;
        const float a = std::min(coverage, 1.0f);
        unsigned char* p = &m_pixels[static_cast<std::size_t>((y * kWidth + x) * 4)];
        const float channels[3] = { colour.r, colour.g, colour.b };
        // A weighted mean of old and new: a channel of 0.2 at half coverage over white gives 255 *
        // 0.5 + 51 * 0.5 = 153.
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<unsigned char>(std::lround(p[c] * (1 - a) + 255.0f * channels[c] * a));
        p[3] = 255;
    }

    // Fills a rectangle whose right and bottom edges are excluded. The bounds are clamped before
    // the loops, and a rectangle with x1 <= x0 or y1 <= y0 paints nothing.
    void fill(int x0, int y0, int x1, int y1, Colour colour)
    {
        for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x)
                blend(x, y, colour, 1);
    }

    // A round dot of radius r, its edge smoothed.
    void dot(double cx, double cy, double r, Colour colour)
    {
        // The box reaches a pixel beyond the radius so that the soft edge is not cut off.
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                // Measured from the pixel's centre, hence the half.
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                // Coverage falls from 1 to 0 across one pixel around the radius: with r = 3.5, a
                // distance of 3 gives 1, 3.5 gives 0.5 and 4 gives 0.
                blend(x, y, colour, static_cast<float>(std::clamp(r + 0.5 - d, 0.0, 1.0)));
            }
    }

    // A line `width` wide, as dots along it.
    void line(double x0, double y0, double x1, double y1, double width, Colour colour)
    {
        const double length = std::hypot(x1 - x0, y1 - y0);
        // Two steps per pixel keep the dots overlapping into an unbroken line. At least one step
        // keeps the division below defined when both ends coincide.
        const int steps = std::max(1, static_cast<int>(length * 2));
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, colour);
        }
    }

    const std::vector<unsigned char>& pixels() const { return m_pixels; }

private:
    std::vector<unsigned char> m_pixels;
};

// A TrueType font held in memory. load must succeed before width or draw is called.
class Font {
public:
    engine::Result<void> load(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        m_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that cannot be opened leaves no bytes, so it ends in the same error as one that
        // is not a font.
        if (m_data.empty() || !stbtt_InitFont(&m_info, reinterpret_cast<const unsigned char*>(m_data.data()), 0))
            return engine::Error { "the font " + file.string() + " cannot be read" };
        return {};
    }

    // Sums the glyph advances without kerning, exactly as draw moves its pen, so labels aligned by
    // this width land where expected.
    double width(const std::string& text, float size) const
    {
        const float scale = stbtt_ScaleForPixelHeight(&m_info, size);
        double width = 0;
        for (char c : text) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&m_info, static_cast<unsigned char>(c), &advance, &bearing);
            width += static_cast<double>(advance) * scale;
        }
        return width;
    }

    // Text with its baseline at y, starting at x (the printable ASCII the chart writes).
    void draw(Canvas& canvas, std::string_view text, double x, double y, float size, Colour colour) const
    {
        const float scale = stbtt_ScaleForPixelHeight(&m_info, size);
        double pen = x;
        for (char ch : text) {
            const int c = static_cast<unsigned char>(ch);
            int w = 0, h = 0, xoff = 0, yoff = 0;
            unsigned char* glyph = stbtt_GetCodepointBitmap(&m_info, scale, scale, c, &w, &h, &xoff, &yoff);
            // The glyph's bytes are coverage from 0 to 255. xoff and yoff lead from the pen on the
            // baseline to the bitmap's top left corner. Only the drawn position is cut to whole
            // pixels; the pen keeps its fraction, so rounding does not add up along the text.
            for (int gy = 0; gy < h; ++gy)
                for (int gx = 0; gx < w; ++gx)
                    canvas.blend(static_cast<int>(pen) + xoff + gx, static_cast<int>(y) + yoff + gy, colour, glyph[gy * w + gx] / 255.0f);
            // stb_truetype allocates a bitmap per call, so it is released before the next
            // character.
            stbtt_FreeBitmap(glyph, nullptr);
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&m_info, c, &advance, &bearing);
            pen += static_cast<double>(advance) * scale;
        }
    }

private:
    // m_info keeps a pointer into these bytes, so they must stay unchanged and in place while the
    // font is in use.
    std::string m_data;
    stbtt_fontinfo m_info {};
};

// Maps levels to x and rates to y. For levels 1 to 101, level 51 lies at 110 + 0.5 * 1450 = 835; a
// rate of 0.5 lies at 720 - 300 = 420. A single level would divide by zero, so the divisor is at
// least 1 and the level lands on the left edge. Rates outside 0 to 1 are held at the frame.
struct Frame {
    int firstLevel { 1 };
    int lastLevel { 1 };

    double x(double level) const { return kLeft + (level - firstLevel) / std::max(1, lastLevel - firstLevel) * (kRight - kLeft); }
    static double y(double rate) { return kBottom - std::clamp(rate, 0.0, 1.0) * (kBottom - kTop); }
};

void drawAxes(Canvas& canvas, const Font& font, const Frame& frame)
{
    for (int tick = 0; tick <= 4; ++tick) {
        const double y = Frame::y(tick * 0.25);
        canvas.line(kLeft, y, kRight, y, 1, kGrid);
        const std::string label = fmt::format("{}%", tick * 25);
        font.draw(canvas, label, kLeft - 14 - font.width(label, 22), y + 8, 22, kInk);
    }
    const int span = frame.lastLevel - frame.firstLevel;
    // Wider ranges get sparser labels: levels 1 to 300 span 299, so every 25th is labelled.
    const int step = span > 150 ? 25 : span > 60 ? 10 : 5;
    // Rounds the first level up to a multiple of the step: from level 1 with step 25, the first
    // label is 25.
    for (int level = (frame.firstLevel + step - 1) / step * step; level <= frame.lastLevel; level += step) {
        const double x = frame.x(level);
        canvas.line(x, kBottom, x, kBottom + 8, 2, kInk);
        const std::string label = std::to_string(level);
        font.draw(canvas, label, x - font.width(label, 22) / 2, kBottom + 32, 22, kInk);
    }
    canvas.line(kLeft, kBottom, kRight, kBottom, 2, kInk);
    canvas.line(kLeft, kTop, kLeft, kBottom, 2, kInk);
    font.draw(canvas, "level", (kLeft + kRight) / 2.0 - 25, kBottom + 66, 24, kInk);
}

// In the plot's lowest band, which the rates of real levels do not reach.
void drawLegend(Canvas& canvas, const Font& font)
{
    // x walks from entry to entry by fixed amounts chosen for these texts; a longer label needs a
    // larger advance after it.
    double x = kLeft + 30;
    const double y = kBottom - 24;
    canvas.line(x, y - 8, x + 40, y - 8, 3, kTargetColour);
    font.draw(canvas, "target", x + 50, y, 22, kInk);
    x += 140;
    canvas.fill(static_cast<int>(x), static_cast<int>(y - 18), static_cast<int>(x + 40), static_cast<int>(y + 2), kBandColour);
    font.draw(canvas, "within 10 points", x + 50, y, 22, kInk);
    x += 230;
    canvas.dot(x + 10, y - 8, 6, kMeasuredColour);
    font.draw(canvas, "measured", x + 24, y, 22, kInk);
    x += 130;
    canvas.dot(x + 10, y - 8, 6, kHardColour);
    font.draw(canvas, "hard", x + 24, y, 22, kInk);
}

}

engine::Result<void> drawCurve(const CurvePicture& picture, const std::filesystem::path& png)
{
    // The frame below reads the first and last point, so there must be one.
    if (picture.points.empty())
        return engine::Error { "there are no levels to draw" };
    Font font;
    if (auto loaded = font.load(std::filesystem::path(COILIX_FONT_DIR) / "DejaVuSans.ttf"); !loaded)
        return loaded;
    Canvas canvas;
    // Takes the ends of the list as the lowest and highest level, so the points must come in level
    // order.
    Frame frame { picture.points.front().level, picture.points.back().level };
    const auto& points = picture.points;
    // The band first, under everything: a column per level between its neighbours' midpoints.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double left = i == 0 ? frame.x(points[i].level) : (frame.x(points[i - 1].level) + frame.x(points[i].level)) / 2;
        const double right = i + 1 == points.size() ? frame.x(points[i].level) + 1 : (frame.x(points[i].level) + frame.x(points[i + 1].level)) / 2;
        // The upper edge of the band has the smaller y, so target + kBand comes first. Rounding
        // outwards makes neighbouring columns overlap and leaves no white seams; the colour is
        // opaque, so the overlap does not show.
        canvas.fill(static_cast<int>(std::floor(left)), static_cast<int>(Frame::y(points[i].target + kBand)), static_cast<int>(std::ceil(right)) + 1,
            static_cast<int>(Frame::y(points[i].target - kBand)), kBandColour);
    }
    drawAxes(canvas, font, frame);
    for (std::size_t i = 1; i < points.size(); ++i)
        canvas.line(frame.x(points[i - 1].level), Frame::y(points[i - 1].target), frame.x(points[i].level), Frame::y(points[i].target), 2.5, kTargetColour);
    // Three hundred levels stand under 5 pixels apart, so long sets get smaller dots.
    const double radius = points.size() > 150 ? 3.5 : 5;
    for (const CurvePoint& point : points)
        if (point.measured)
            canvas.dot(frame.x(point.level), Frame::y(*point.measured), radius, point.hard ? kHardColour : kMeasuredColour);
    font.draw(canvas, picture.title, kLeft, 44, 32, kInk);
    font.draw(canvas, picture.note, kLeft, 80, 22, kInk);
    drawLegend(canvas, font);
    // The last argument is the length of a row in bytes, four per pixel; a result of 0 means the
    // write failed.
    if (!stbi_write_png(png.c_str(), kWidth, kHeight, 4, canvas.pixels().data(), kWidth * 4))
        return engine::Error { "cannot write " + png.string() };
    return {};
}

}
