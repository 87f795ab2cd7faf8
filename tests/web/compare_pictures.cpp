// compare_pictures: how far two pictures of the same state are apart, for the browser test (the page's
// picture against the desktop renderer's).
//
//   compare_pictures A.png B.png THRESHOLD MOST_DIFFERING
//
// Two renderers (Mesa's llvmpipe, Chromium's SwiftShader) rasterise the same triangles a little differently
// along edges, so pixels are compared with a tolerance: a pixel differs when one of its channels is more than
// THRESHOLD (0-255) apart, and the pictures match when at most MOST_DIFFERING of their pixels (a fraction)
// differ. Prints one line with the figures; exit status 0 when they match, 1 when not, 2 when a picture
// cannot be read or the sizes differ.
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct FreeImage {
    void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};
using Pixels = std::unique_ptr<unsigned char, FreeImage>;

Pixels load(const char* path, int& width, int& height)
{
    int channels = 0;
    Pixels pixels(stbi_load(path, &width, &height, &channels, 3));
    if (!pixels)
        std::fprintf(stderr, "compare_pictures: cannot read %s: %s\n", path, stbi_failure_reason());
    return pixels;
}

}

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: compare_pictures A.png B.png THRESHOLD MOST_DIFFERING\n");
        return 2;
    }
    const int threshold = std::atoi(argv[3]);
    const double mostDiffering = std::atof(argv[4]);
    int aw = 0, ah = 0, bw = 0, bh = 0;
    const Pixels a = load(argv[1], aw, ah);
    const Pixels b = load(argv[2], bw, bh);
    if (!a || !b)
        return 2;
    if (aw != bw || ah != bh) {
        std::printf("sizes differ: %d x %d against %d x %d\n", aw, ah, bw, bh);
        return 2;
    }
    const std::size_t count = static_cast<std::size_t>(aw) * static_cast<std::size_t>(ah);
    std::size_t differing = 0;
    double total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(static_cast<int>(a.get()[i * 3 + c]) - static_cast<int>(b.get()[i * 3 + c])));
        total += worst;
        differing += worst > threshold;
    }
    const double fraction = static_cast<double>(differing) / static_cast<double>(count);
    std::printf("%d x %d: %zu pixels (%.3f%%) differ by more than %d, mean difference %.3f; at most %.3f%% may\n", aw, ah, differing,
        fraction * 100, threshold, total / static_cast<double>(count), mostDiffering * 100);
    return fraction <= mostDiffering ? 0 : 1;
}
