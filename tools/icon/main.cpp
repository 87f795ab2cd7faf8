// coilix-icon: draws the program's icon as a PNG, so no picture is shipped that we did not make.
//
// The icon is the game in one glance: three springs in game colours arched over a cream tray on the theme's
// sky, on a rounded square. Shapes are signed distances evaluated per pixel with four samples, so edges are
// smooth at any size. Usage: coilix-icon FILE.png [SIZE] (default 256).
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Rgba {
    float r, g, b, a;
};

float roundBox(float x, float y, float hx, float hy, float radius)
{
    float qx = std::abs(x) - hx + radius;
    float qy = std::abs(y) - hy + radius;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

Rgba over(Rgba below, Rgba above, float coverage)
{
    float a = above.a * coverage;
    return { below.r + (above.r - below.r) * a, below.g + (above.g - below.g) * a, below.b + (above.b - below.b) * a,
        std::max(below.a, a) };
}

// One spring: an arch of rings between two feet, seen from the side; rings alternate light and shade.
Rgba spring(Rgba below, float x, float y, float centreX, float baseY, float radius, Rgba colour)
{
    float dx = x - centreX;
    float dy = y - baseY;
    float distance = std::hypot(dx, dy);
    float band = std::abs(distance - radius) - 0.075f;
    if (dy < 0 || band > 0.01f)
        return below;
    float angle = std::atan2(dy, dx);
    float rib = 0.5f + 0.5f * std::cos(angle * 38.0f);
    float light = 0.78f + 0.3f * rib;
    Rgba shaded { std::min(1.0f, colour.r * light), std::min(1.0f, colour.g * light), std::min(1.0f, colour.b * light), 1 };
    return over(below, shaded, std::clamp(0.5f - band * 120.0f, 0.0f, 1.0f));
}

Rgba shade(float x, float y)
{
    // x, y in -1..1, y up.
    Rgba pixel { 0, 0, 0, 0 };
    float tile = roundBox(x, y, 0.94f, 0.94f, 0.36f);
    float t = (y + 1) * 0.5f;
    Rgba sky { 0.34f + (0.47f - 0.34f) * t, 0.30f + (0.66f - 0.30f) * t, 0.72f + (0.98f - 0.72f) * t, 1 };
    pixel = over(pixel, sky, std::clamp(0.5f - tile * 120.0f, 0.0f, 1.0f));
    float tray = roundBox(x, y + 0.42f, 0.74f, 0.16f, 0.12f);
    pixel = over(pixel, { 1.0f, 0.70f, 0.52f, 1 }, std::clamp(0.5f - tray * 120.0f, 0.0f, 1.0f));
    float field = roundBox(x, y + 0.40f, 0.64f, 0.09f, 0.06f);
    pixel = over(pixel, { 0.97f, 0.92f, 0.84f, 1 }, std::clamp(0.5f - field * 120.0f, 0.0f, 1.0f));
    pixel = spring(pixel, x, y, -0.34f, -0.34f, 0.3f, { 1.0f, 0.24f, 0.28f, 1 });
    pixel = spring(pixel, x, y, 0.34f, -0.34f, 0.3f, { 0.09f, 0.56f, 1.0f, 1 });
    pixel = spring(pixel, x, y, 0.0f, -0.34f, 0.52f, { 1.0f, 0.75f, 0.0f, 1 });
    return pixel;
}

}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: coilix-icon FILE.png [SIZE]\n");
        return 2;
    }
    int size = argc > 2 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "coilix-icon: SIZE must be from 16 to 4096, not %s\n", argv[2]);
        return 2;
    }
    std::vector<unsigned char> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float offsets[4][2] = { { 0.25f, 0.25f }, { 0.75f, 0.25f }, { 0.25f, 0.75f }, { 0.75f, 0.75f } };
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Rgba sum { 0, 0, 0, 0 };
            for (const auto& o : offsets) {
                float x = (static_cast<float>(px) + o[0]) / static_cast<float>(size) * 2 - 1;
                float y = 1 - (static_cast<float>(py) + o[1]) / static_cast<float>(size) * 2;
                Rgba s = shade(x, y);
                sum = { sum.r + s.r * s.a, sum.g + s.g * s.a, sum.b + s.b * s.a, sum.a + s.a };
            }
            std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(size) + static_cast<std::size_t>(px)) * 4;
            float a = sum.a / 4;
            auto byte = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            rgba[i] = byte(a > 0 ? sum.r / sum.a : 0);
            rgba[i + 1] = byte(a > 0 ? sum.g / sum.a : 0);
            rgba[i + 2] = byte(a > 0 ? sum.b / sum.a : 0);
            rgba[i + 3] = byte(a);
        }
    }
    if (!stbi_write_png(argv[1], size, size, 4, rgba.data(), size * 4)) {
        std::fprintf(stderr, "coilix-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
